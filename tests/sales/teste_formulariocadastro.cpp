// The side form of the customers and staff pages on real widgets at the window sizes the
// program runs in: with a record, a new record, a message and the timeline, the drawer lays out
// cleanly (the layout check finds nothing), "Salvar" and the message line never lie over a
// field, every control can be scrolled into view with the kit's bar, and the timeline hides the
// form it covers until "Voltar".
#include "ambiente.h"
#include "core/uclientes.h"
#include "modo_demo_teste.h"
#include "sales/uclientespg.h"
#include "sales/ufuncionarios.h"
#include "sales/ufuncionariospg.h"
#include "sales/ulinhacli.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace teste_formulariocadastro {

using namespace ov;
using namespace ov::teste;

struct TTamanho {
    int Largura;
    int Altura;
};
constexpr TTamanho kTamanhos[] = {{1024, 600}, {1366, 768}, {1920, 1080}};

enum class TPaginaTeste { Clientes, Funcionarios };
enum class TEstado { Registro, Novo, Mensagem, LinhaDoTempo };

struct TCaso {
    TPaginaTeste Pagina;
    TEstado Estado;
    const char* Nome;
};

constexpr TCaso kCasos[] = {
    {TPaginaTeste::Clientes, TEstado::Registro, "cliente"},
    {TPaginaTeste::Clientes, TEstado::Novo, "cliente novo"},
    {TPaginaTeste::Clientes, TEstado::Mensagem, "cliente com mensagem"},
    {TPaginaTeste::Clientes, TEstado::LinhaDoTempo, "linha do tempo do cliente"},
    {TPaginaTeste::Funcionarios, TEstado::Registro, "funcionário"},
    {TPaginaTeste::Funcionarios, TEstado::Novo, "funcionário novo"},
    {TPaginaTeste::Funcionarios, TEstado::Mensagem, "funcionário com mensagem"},
    {TPaginaTeste::Funcionarios, TEstado::LinhaDoTempo, "carteira do funcionário"},
};

class FormularioCadastro : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
        CadastroClientes().Limpar();
        CadastroFuncionarios().Limpar();
    }
    void TearDown() override {
        Pagina.reset();
        CadastroClientes().Limpar();
        CadastroFuncionarios().Limpar();
        TTesteModoDemo::TearDown();
    }

    // The page as its own window of the given size, with its drawer in the state of the case.
    void Abrir(const TCaso& caso, const TTamanho& t) {
        Pagina.reset();
        if (caso.Pagina == TPaginaTeste::Clientes) {
            auto* p = new TPaginaClientes();
            Clientes = p;
            Funcionarios = nullptr;
            Pagina.reset(p);
        } else {
            auto* p = new TPaginaFuncionarios();
            Funcionarios = p;
            Clientes = nullptr;
            Pagina.reset(p);
        }
        Pagina->resize(t.Largura, t.Altura);
        Pagina->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Pagina.get()));
        Pagina->Ativar();
        ASSERT_GT(Pagina->Lista->Items.Count(), 2);
        switch (caso.Estado) {
            case TEstado::Registro:
                Pagina->Lista->SetItemIndex(1);
                break;
            case TEstado::Novo:
                if (Clientes)
                    Clientes->NovoCliente();
                else
                    Funcionarios->NovoFuncionario();
                break;
            case TEstado::Mensagem:
                Pagina->Lista->SetItemIndex(1);
                Pagina->MostrarMensagem(
                    QStringLiteral("Não salvou: o servidor recusou o cadastro. Confira os campos "
                                   "e tente de novo."),
                    true);
                break;
            case TEstado::LinhaDoTempo:
                Pagina->MostrarCenaDemo(Clientes ? 12 : 23);
                break;
        }
        ASSERT_TRUE(Pagina->Painel->EstaAberto());
    }

    // The controls the form shows (leaves of the field area), in the drawer body's coordinates.
    std::vector<std::pair<const QWidget*, QRect>> Campos() const {
        std::vector<std::pair<const QWidget*, QRect>> r;
        for (QWidget* w : Pagina->Formulario->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(Pagina->Formulario) || !w->findChildren<QWidget*>().isEmpty())
                continue;
            if (auto* l = qobject_cast<QLabel*>(w); l && l->text().isEmpty()) continue;
            r.emplace_back(w, QRect(w->mapTo(Pagina->Painel->Corpo, QPoint(0, 0)), w->size()));
        }
        return r;
    }

    std::unique_ptr<TPaginaCadastro> Pagina;
    TPaginaClientes* Clientes = nullptr;
    TPaginaFuncionarios* Funcionarios = nullptr;
};

std::string Nome(const TCaso& caso, const TTamanho& t) {
    return std::string(caso.Nome) + " " + std::to_string(t.Largura) + "x" +
           std::to_string(t.Altura);
}

TEST_F(FormularioCadastro, TheDrawerIsCleanAtEverySize) {
    for (const TCaso& caso : kCasos)
        for (const TTamanho& t : kTamanhos) {
            SCOPED_TRACE(Nome(caso, t));
            Abrir(caso, t);
            const QStringList defeitos = ConferirLayoutTextos(Pagina.get());
            EXPECT_TRUE(defeitos.isEmpty()) << defeitos.join(QLatin1Char('\n')).toStdString();
        }
}

// Whatever the height, the field area ends above the message line (while it speaks) and above
// "Salvar", and scrolled to its end it shows the lowest control whole and no blank band at its
// top.
TEST_F(FormularioCadastro, SaveAndMessageNeverCoverAFieldAndEveryFieldScrollsIntoView) {
    for (const TCaso& caso : kCasos) {
        if (caso.Estado == TEstado::LinhaDoTempo) continue;
        for (const TTamanho& t : kTamanhos) {
            SCOPED_TRACE(Nome(caso, t));
            Abrir(caso, t);
            const QRect area = Pagina->RolagemFormulario->geometry();
            const QRect salvar = Pagina->BotaoSalvar->geometry();
            ASSERT_TRUE(Pagina->BotaoSalvar->isVisible());
            EXPECT_LT(area.bottom(), salvar.top());
            EXPECT_EQ(salvar.bottom() + 1, Pagina->Painel->Corpo->height() - 6);
            if (caso.Estado == TEstado::Mensagem) {
                ASSERT_TRUE(Pagina->MensagemFormulario->isVisible());
                EXPECT_LE(area.bottom(), Pagina->MensagemFormulario->geometry().top());
                EXPECT_LT(Pagina->MensagemFormulario->geometry().bottom(), salvar.top());
            }
            QScrollBar* barra = Pagina->RolagemFormulario->verticalScrollBar();
            int fundo = 0;
            for (const auto& [w, r] : Campos())
                fundo = std::max(fundo, r.bottom() + 1);
            // Room to scroll exactly when the fields do not fit, and the kit's bar then shows
            // its thumb.
            EXPECT_EQ(barra->maximum() > 0, fundo > area.height());
            EXPECT_EQ(Pagina->BarraFormulario->TemPolegar(), barra->maximum() > 0);
            // With nothing to scroll no empty strip runs down the form's edge.
            EXPECT_EQ(Pagina->BarraFormulario->isVisible(), barra->maximum() > 0);
            barra->setValue(barra->maximum());
            fundo = 0;
            for (const auto& [w, r] : Campos())
                fundo = std::max(fundo, r.bottom() + 1);
            EXPECT_LE(fundo, area.bottom() + 1);
            // Nor does the end leave a control out at the top: a blank band there would stay.
            EXPECT_EQ(
                RecorteRolagem(Pagina->RolagemFormulario->viewport(), Pagina->Formulario).Topo, 0);
            barra->setValue(0);
            int menor = 1 << 20;
            for (const auto& [w, r] : Campos())
                menor = std::min(menor, r.top());
            EXPECT_GE(menor, 0);
        }
    }
}

TEST_F(FormularioCadastro, TheTimelineHidesTheFormUntilBack) {
    for (const TCaso& caso : kCasos) {
        if (caso.Estado != TEstado::LinhaDoTempo) continue;
        SCOPED_TRACE(caso.Nome);
        Abrir(caso, kTamanhos[0]);
        ASSERT_FALSE(Pagina->PainelLinha->isHidden());
        for (QWidget* w : {static_cast<QWidget*>(Pagina->RolagemFormulario),
                           static_cast<QWidget*>(Pagina->BotaoSalvar),
                           static_cast<QWidget*>(Pagina->BarraFormulario)})
            EXPECT_FALSE(w->isVisible()) << DescreverControle(w).toStdString();
        QWidget* voltar = Pagina->PainelLinha->BotaoVoltar();
        QTest::mouseClick(voltar, Qt::LeftButton, {}, voltar->rect().center());
        EXPECT_TRUE(Pagina->PainelLinha->isHidden());
        for (QWidget* w : {static_cast<QWidget*>(Pagina->RolagemFormulario),
                           static_cast<QWidget*>(Pagina->BotaoSalvar)})
            EXPECT_TRUE(w->isVisible()) << DescreverControle(w).toStdString();
        EXPECT_EQ(Pagina->BarraFormulario->isVisible(),
                  Pagina->RolagemFormulario->verticalScrollBar()->maximum() > 0);
        EXPECT_TRUE(ConferirLayoutTextos(Pagina.get()).isEmpty());
    }
}

// By keyboard the focus stays in the drawer: Space on "Linha do tempo" leaves it on "Voltar" of
// the timeline, and Space on "Voltar" gives it back to "Linha do tempo" (hiding the focused
// control would hand it to the page's search).
TEST_F(FormularioCadastro, SpaceOnTheTimelineAndOnVoltarKeepsTheFocusInTheDrawer) {
    Abrir(kCasos[0], kTamanhos[0]);
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    TPainel* linhaTempo = Clientes->BotaoLinhaTempo;
    ASSERT_TRUE(linhaTempo->isVisible());
    QWidget* voltar = Pagina->PainelLinha->BotaoVoltar();
    for (int volta = 0; volta < 2; ++volta) {
        linhaTempo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(linhaTempo, Qt::Key_Space);
        ASSERT_FALSE(Pagina->PainelLinha->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), voltar);
        QTest::keyClick(voltar, Qt::Key_Space);
        ASSERT_TRUE(Pagina->PainelLinha->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), linhaTempo);
    }
    // A click on "Linha do tempo" while a field beside the drawer is being typed in leaves the
    // focus there.
    Pagina->CampoBusca->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(linhaTempo, Qt::LeftButton, {}, linhaTempo->rect().center());
    ASSERT_FALSE(Pagina->PainelLinha->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), Pagina->CampoBusca);
}

// Enter walks the fields; one below the visible part scrolls into view as it takes the focus.
TEST_F(FormularioCadastro, EnterScrollsTheNextFieldIntoView) {
    Abrir(kCasos[0], kTamanhos[0]);
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    QScrollBar* barra = Pagina->RolagemFormulario->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    ASSERT_EQ(barra->value(), 0);
    Clientes->CampoComplemento->setFocus();
    QTest::keyClick(Clientes->CampoComplemento, Qt::Key_Return);
    ASSERT_TRUE(Clientes->CampoLimite->hasFocus());
    QWidget* anel = Clientes->CampoLimite->parentWidget();
    const QRect r(anel->mapTo(Pagina->Painel->Corpo, QPoint(0, 0)), anel->size());
    EXPECT_TRUE(Pagina->RolagemFormulario->geometry().contains(r))
        << r.y() << " " << r.height() << " in " << Pagina->RolagemFormulario->height();
}

// Tab and Shift+Tab through the form, and the wheel a notch at a time, leave its box on a
// resting place, each stop marked: the focused field whole with its caption, and no control cut by
// an edge (a band left out, the box's background showing there). Qt's own scroll to a field stood
// it a margin inside the edge, a caption or half a field out at the other.
TEST_F(FormularioCadastro, TabAndTheWheelLeaveTheFormOnRestingPlaces) {
    LigarMarcaFoco();
    for (const TCaso& caso : {kCasos[1], kCasos[4]}) {
        for (const TTamanho& t : {kTamanhos[0], kTamanhos[1]}) {
            SCOPED_TRACE(Nome(caso, t));
            Abrir(caso, t);
            Pagina->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
            QScrollArea* area = Pagina->RolagemFormulario;
            QScrollBar* barra = area->verticalScrollBar();
            if (barra->maximum() <= 0) continue;
            // A step that scrolled ends on a resting place, but for the form's top, where it
            // opens with what its bottom edge leaves out; the focused field shows whole.
            int antes = 0;
            const auto conferir = [&](const std::string& passo) {
                const TRecorteRolagem r = RecorteRolagem(area->viewport(), Pagina->Formulario);
                if (barra->value() != antes && barra->value() > 0) {
                    EXPECT_EQ(r.Topo, 0) << passo << " at " << barra->value();
                    EXPECT_EQ(r.Fundo, area->viewport()->height())
                        << passo << " at " << barra->value();
                }
                antes = barra->value();
                QWidget* foco = QApplication::focusWidget();
                if (!foco || !Pagina->Formulario->isAncestorOf(foco)) return;
                const QWidget* moldura =
                    foco->parentWidget() != Pagina->Formulario ? foco->parentWidget() : foco;
                const int topo = moldura->mapTo(area->viewport(), QPoint(0, 0)).y();
                EXPECT_TRUE(topo >= r.Topo && topo + moldura->height() <= r.Fundo)
                    << passo << ": " << DescreverControle(moldura).toStdString();
            };
            barra->setValue(0);
            QWidget* primeiro = nullptr;
            for (QWidget* w : Pagina->Formulario->findChildren<QLineEdit*>())
                if (w->isVisible() &&
                    (!primeiro || w->mapTo(Pagina->Formulario, QPoint(0, 0)).y() <
                                      primeiro->mapTo(Pagina->Formulario, QPoint(0, 0)).y()))
                    primeiro = w;
            ASSERT_NE(primeiro, nullptr);
            primeiro->setFocus(Qt::MouseFocusReason);
            std::vector<QWidget*> ida;
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* foco = QApplication::focusWidget();
                if (!Pagina->Formulario->isAncestorOf(foco)) break;
                ida.push_back(foco);
                conferir("Tab to " + DescreverControle(foco).toStdString());
                // Every stop shows where the keyboard is: a field in its own ring, any other
                // control (the check boxes, ticked or not) in the focus ring.
                if (!qobject_cast<QLineEdit*>(foco)) {
                    EXPECT_EQ(ControleComMarcaFoco(), foco)
                        << DescreverControle(foco).toStdString();
                }
            }
            ASSERT_GT(ida.size(), 3u);
            EXPECT_GT(barra->value(), 0) << "Tab went down the form";
            ida.back()->setFocus(Qt::TabFocusReason);
            for (size_t i = ida.size() - 1; i > 0; --i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_EQ(QApplication::focusWidget(), ida[i - 1]);
                conferir("Shift+Tab to " + DescreverControle(ida[i - 1]).toStdString());
            }
            // The wheel, down to the end and back up (the focus elsewhere: the wheel leaves it).
            Pagina->BotaoSalvar->setFocus(Qt::OtherFocusReason);
            for (const int delta : {-120, 120}) {
                for (int i = 0; i < 30; ++i) {
                    const int posicao = barra->value();
                    const QPointF p(area->viewport()->width() / 2.0, 40);
                    QWheelEvent e(p, area->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(area->viewport(), &e);
                    if (barra->value() == posicao) break;
                    conferir("a wheel notch");
                }
                EXPECT_EQ(barra->value(), delta < 0 ? barra->maximum() : 0);
            }
        }
    }
    DesligarMarcaFoco();
}

// Tab walks the form from field to field in reading order, scrolled or not, and from its last
// control back to its first: the scrolling area itself never takes the focus.
TEST_F(FormularioCadastro, TabWalksTheFieldsScrolledOrNot) {
    Abrir(kCasos[0], kTamanhos[0]);
    QScrollBar* barra = Pagina->RolagemFormulario->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    for (const int posicao : {0, barra->maximum()}) {
        barra->setValue(posicao);
        EXPECT_EQ(ProximoNaLeitura(Clientes->CampoComplemento, true), Clientes->CampoLimite);
        EXPECT_EQ(ProximoNaLeitura(Clientes->CampoLimite, true), Clientes->MarcaAtivo);
        // After the last field, the buttons under the field area ("Salvar" among them) and
        // the drawer's close button, then round to the first field; the same way back.
        std::vector<QWidget*> depois;
        for (QWidget* w = ProximoNaLeitura(Clientes->MarcaAtivo, true);
             w && w != Clientes->CampoCpfCnpj && depois.size() < 10; w = ProximoNaLeitura(w, true))
            depois.push_back(w);
        EXPECT_LT(depois.size(), 10u);
        EXPECT_NE(std::find(depois.begin(), depois.end(), Pagina->BotaoSalvar), depois.end());
        for (QWidget* w : depois)
            EXPECT_EQ(qobject_cast<QLineEdit*>(w), nullptr);
        QWidget* volta = Clientes->CampoCpfCnpj;
        for (auto i = depois.rbegin(); i != depois.rend(); ++i) {
            volta = ProximoNaLeitura(volta, false);
            EXPECT_EQ(volta, *i);
        }
        EXPECT_EQ(ProximoNaLeitura(volta, false), Clientes->MarcaAtivo);
    }
}

// The list keeps to the room the drawer leaves and its columns give way by their rules: every
// column still shown ends inside the list's viewport, the list ends left of the open drawer,
// the name and what the record owes always show, and a document or phone number still shown
// is never shortened. The widths are the page's beside the side menu in windows of 1024 (whose
// menu folds while the drawer is open: the page is too narrow beside the expanded one), 1366
// and 1920 px, and the page as a window of those sizes.
TEST_F(FormularioCadastro, TheListKeepsBesideTheDrawerAndItsColumnsInside) {
    const TTamanho tamanhos[] = {{946, 600},  {1024, 600},  {1156, 768},
                                 {1366, 768}, {1710, 1080}, {1920, 1080}};
    for (const TCaso& caso : {kCasos[0], kCasos[4]})
        for (const TTamanho& t : tamanhos)
            for (const bool aberto : {true, false}) {
                SCOPED_TRACE(Nome(caso, t) + (aberto ? " aberto" : " fechado"));
                Abrir(caso, t);
                if (!aberto) Pagina->FecharPainel();
                ASSERT_EQ(Pagina->Painel->EstaAberto(), aberto);
                TListView* l = Pagina->Lista;
                if (aberto) {
                    EXPECT_LE(l->geometry().right() + 1, Pagina->Painel->x());
                }
                // The span each column is painted in (the list's last column ends at the
                // viewport's edge).
                for (int c = 0; c < l->Columns.Count(); ++c) {
                    if (l->Columns[c]->Width() <= 0) continue;
                    int x = 0, w = 0;
                    l->PosicaoColuna(c, x, w);
                    EXPECT_GT(w, 0) << c;
                    EXPECT_LE(x + w, l->LarguraConteudo()) << c;
                }
                for (const int c : {0, 4})
                    EXPECT_GT(l->Columns[c]->Width(), 0) << c;
                for (int linha = 0; linha < l->Items.Count(); ++linha)
                    for (int c = 1; c < l->Columns.Count(); ++c)
                        if (l->Columns[c]->Width() > 0) {
                            EXPECT_FALSE(l->TextoCortado(linha, c)) << linha << " " << c;
                        }
            }
}

}  // namespace teste_formulariocadastro
