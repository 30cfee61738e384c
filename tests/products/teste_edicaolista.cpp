// The product list's in-place price and stock editor over the backend stand-in: what is
// saved or recorded, what opens the form instead, the pills, one save per edit whatever
// events arrive together, and the demo scenes.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "products/uavisoflutuante.h"
#include "products/ubalancaenv.h"
#include "products/ubuscaprodutos.h"
#include "products/uedicaolista.h"
#include "products/ufichaproduto.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace teste_edicaolista {

using namespace ov;
using namespace ov::teste;

// Five products: Café is sold by unit, Queijo and Mortadela by weight, and Mortadela also goes to
// the scale. Promo has preco_original 10 above preco 8, which makes its price open the form. Tests
// find rows by name, but the demo scenes use row indices.
const char kLista[] =
    R"([{"id":"p1","codigo":"101","nome":"Café","preco":12.9,"estoque":10,)"
    R"("unidade_comercial":"UN","preco_original":0,"preco_no_caixa":0,"validade":""},)"
    R"({"id":"p2","codigo":"102","nome":"Queijo","preco":40,"estoque":2,)"
    R"("unidade_comercial":"KG","vendido_por_peso":true,"preco_original":0},)"
    R"({"id":"p4","codigo":"104","nome":"Camiseta","preco":30,"estoque":5,"preco_original":0},)"
    R"({"id":"p3","codigo":"103","nome":"Promo","preco":8,"preco_original":10,"estoque":3},)"
    R"({"id":"p5","codigo":"105","nome":"Mortadela","preco":20,"estoque":1,)"
    R"("unidade_comercial":"KG","vendido_por_peso":true,"enviar_balanca":true,)"
    R"("preco_original":0}])";

class EdicaoLista : public TTesteBackend {
protected:
    // Order matters: the backend comes first, then the file is written before
    // CarregarProdutosLocal reads it. Limpar drops records a previous test left.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The owner's role is what lets cells be edited in place; the seller case in the stock
        // test opens the form instead.
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        ModoSemInternet = false;
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", kLista));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
        // Only p4 gets a variation, which is why Camiseta's stock cell opens the form.
        Api->ResponderCom("GET", "/rest/v1/produto_variacoes", [](const TRequisicaoRecebida& q) {
            TRespostaSimulada r;
            r.Status = 200;
            r.Corpo =
                q.Caminho.find("produto_id=eq.p4") != std::string::npos ? R"([{"id":"v"}])" : "[]";
            return r;
        });
        // The stock RPC answers 4.5 when the body names p2, else 12; the new total shown comes
        // from this reply.
        Api->ResponderCom("POST", "/rest/v1/rpc/dar_entrada_estoque",
                          [](const TRequisicaoRecebida& q) {
                              TRespostaSimulada r;
                              r.Status = 200;
                              r.Corpo = q.Corpo.find("\"p2\"") != std::string::npos ? "4.5" : "12";
                              return r;
                          });
        // A wide window for the normal layout; the small-window test shrinks it.
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1400, 760);
        FPagina = new TPaginaProdutos(FJanela.get());
        FPagina->setGeometry(210, 56, 1190, 700);
        // Always answering yes keeps any question from blocking a test with a dialog.
        FPagina->Perguntar = [](const QString&, const QString&, const QString&, const QString&) {
            return true;
        };
        // Empty categories and a GTIN look-up that never finds let the form open with no network.
        FPagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
            lista.clear();
            return true;
        };
        FPagina->Busca().ContarAguardando = [] { return 0; };
        FPagina->Ficha().ProcurarGtin = [](const std::string&, TProd&) { return false; };
        FJanela->show();
        FPagina->show();
        FJanela->activateWindow();
        // Focus and key clicks need an active window, so the test stops here if it never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FJanela.get()));
        FPagina->AtualizarListaProdutos(false);
        // Requests made while filling the list are forgotten, so counts such as Movimentos and the
        // demo's zero start from here.
        Api->EsquecerRequisicoes();
    }
    void TearDown() override {
        // Destroying the window also deletes the page, its child, before the shared state is
        // reset.
        FJanela.reset();
        ModoSemInternet = false;
        DefinirModoDemo(false);
        CadastroProdutos().Limpar();
        TTesteBackend::TearDown();
    }
    // Searched again on every call because a row's index changes whenever the results change. A
    // missing name fails the test and gives -1.
    int Linha(const std::string& nome) const {
        for (size_t i = 0; i < FPagina->Busca().ResultadosBusca.size(); ++i)
            if (FPagina->Busca().ResultadosBusca[i].nome == nome) return static_cast<int>(i);
        ADD_FAILURE() << nome << " not listed";
        return -1;
    }
    QString Celula(const std::string& nome, int coluna) const {
        return FPagina->ListaProdutos->TextoCelula(Linha(nome), coluna);
    }
    // Starts an edit, types over what the editor holds and presses Enter.
    void Editar(const std::string& nome, int coluna, const QString& texto) {
        // ASSERT in this void helper ends only the helper; the calling test carries on.
        FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha(nome), coluna);
        ASSERT_EQ(FPagina->EdicaoLista().LinhaEditada(), Linha(nome));
        // Selecting all makes the typed text replace the value the editor opened with.
        FPagina->EdicaoLista().EditorLista->selectAll();
        QTest::keyClicks(FPagina->EdicaoLista().EditorLista, texto);
        QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Return);
    }
    // A hidden pill reads as an empty string, so QString() in a test means no pill was shown.
    QString Pilula() const {
        return FPagina->AvisoFlutuante()->isHidden() ? QString()
                                                     : FPagina->AvisoFlutuante()->Texto();
    }
    bool PilulaErro() const { return FPagina->AvisoFlutuante()->Erro(); }
    // Counts only stock movements, which price edits must never send.
    size_t Movimentos() const {
        return Api->ContarRequisicoes("POST", "/rest/v1/rpc/dar_entrada_estoque");
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
};

TEST_F(EdicaoLista, APriceEditSavesOnceAndReports) {
    // Retyping the same price sends nothing and says nothing. (A save clears the queue's
    // message first: a sentinel left there shows that none ran.)
    FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila = "nenhum";
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    // The editor opens with the current price, with a comma and two decimals.
    EXPECT_EQ(FPagina->EdicaoLista().EditorLista->text(), QStringLiteral("12,90"));
    EXPECT_EQ(FPagina->ListaProdutos->LinhaAviso, Linha("Café"));
    EXPECT_EQ(FPagina->ListaProdutos->TextoAviso,
              QStringLiteral("Novo preço (agora 12,90)  ·  Enter salva  ·  Esc desiste"));
    FPagina->EdicaoLista().EditorLista->clear();
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("1290"));
    // Digits fill from the right as cents: typing 1, 2, 9, 0 shows 12,90, the same price, so Enter
    // saves nothing.
    EXPECT_EQ(FPagina->EdicaoLista().EditorLista->text(), QStringLiteral("12,90"));
    QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Return);
    // Enter closes the editor and removes the hint from its row.
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_EQ(FPagina->ListaProdutos->LinhaAviso, -1);
    EXPECT_EQ(Pilula(), QString());
    EXPECT_EQ(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila, "nenhum");

    // A new price: saved once, even with the focus leaving and a scroll right after Enter.
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    EXPECT_TRUE(FPagina->EdicaoLista().EditorLista->hasFocus());
    FPagina->EdicaoLista().EditorLista->clear();
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("1350"));
    QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Return);
    EXPECT_TRUE(FPagina->EdicaoLista().UltimoSalvamentoLista.NaFila);
    FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila = "nenhum";
    FPagina->CampoBusca()->setFocus();
    FPagina->AoRolarListaProdutos();
    // The sentinel set after the first save survives the focus change and the scroll, so neither
    // saved a second time.
    EXPECT_EQ(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila, "nenhum");
    // Registros()[0] is Café, the first product in the file; the record, the cell and the search
    // result all carry 13,50.
    EXPECT_DOUBLE_EQ(CadastroProdutos().Registros()[0].preco, 13.5);
    EXPECT_EQ(Celula("Café", 4), QStringLiteral("R$ 13,50"));
    EXPECT_DOUBLE_EQ(FPagina->Busca().ResultadosBusca[static_cast<size_t>(Linha("Café"))].preco,
                     13.5);
    EXPECT_EQ(Pilula(), QStringLiteral("Preço de \"Café\" salvo: de 12,90 para 13,50."));
    EXPECT_FALSE(PilulaErro());

    // Offline with the change queued.
    ModoSemInternet = true;
    // Offline, the change is queued, and the pill says it stays on this computer until the
    // internet returns.
    Editar("Café", 4, QStringLiteral("1400"));
    EXPECT_EQ(Pilula(), QStringLiteral("Sem internet: preço de \"Café\" salvo NESTE computador; "
                                       "vai para o servidor quando a internet voltar."));

    // Zero is refused; Esc gives up without saving.
    Editar("Café", 4, QStringLiteral("0"));
    EXPECT_EQ(Pilula(),
              QStringLiteral("Produto com preço zero não pode ser salvo. Coloque o preço."));
    EXPECT_TRUE(PilulaErro());
    FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila = "nenhum";
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    // Here the text is not cleared: 9 is typed after the price and then dropped by Esc, and the
    // sentinel shows no save ran.
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("9"));
    QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Escape);
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_EQ(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila, "nenhum");
}

// A queue file that cannot be written (a folder stands where it should be): the pill says
// so as an error with the queue's message, as the product form does.
TEST_F(EdicaoLista, APriceLeftOnlyInMemoryIsAnError) {
    const std::string caminho = CaminhoFila();
    // A folder where the queue file goes makes its write fail, so the saved price exists only in
    // memory.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(caminho + "/dentro")));
    Editar("Café", 4, QStringLiteral("1350"));
    ASSERT_FALSE(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila.empty());
    // The pill is the saved-price sentence followed by the queue's own message, and it is shown as
    // an error.
    EXPECT_EQ(Pilula(),
              QStringLiteral("Preço de \"Café\" salvo: de 12,90 para 13,50. ") +
                  QString::fromStdString(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila));
    EXPECT_TRUE(PilulaErro());
    // The folder is removed so the queue path is usable again.
    QDir(QString::fromStdString(caminho)).removeRecursively();
}

TEST_F(EdicaoLista, TheScaleFileFollowsAQueuedPriceOfAScaleProduct) {
    ModoSemInternet = true;
    // Offline, a weighed scale product's queued price also rewrites the scale file in this folder;
    // the pill names the file inside the parentheses.
    DefinirPastaBalanca(PastaDados() + "balanca/");
    Editar("Mortadela", 4, QStringLiteral("2200"));
    EXPECT_TRUE(Pilula().startsWith(QStringLiteral(
        "Sem internet: preço de \"Mortadela\" salvo NESTE computador e o arquivo da balança foi "
        "atualizado (")))
        << Pilula().toStdString();
    EXPECT_TRUE(Pilula().endsWith(QStringLiteral(").")));
    EXPECT_FALSE(PilulaErro());

    // A folder under /proc cannot be made, so the scale file fails and the pill becomes an error.
    DefinirPastaBalanca("/proc/nao-existe/");
    Editar("Mortadela", 4, QStringLiteral("2300"));
    EXPECT_TRUE(
        Pilula().startsWith(QStringLiteral("Preço de \"Mortadela\" salvo. Arquivo da balança: ")))
        << Pilula().toStdString();
    EXPECT_TRUE(PilulaErro());
    // The scale folder is a global setting, so it is put back for the next tests.
    DefinirPastaBalanca(PastaBalancaPadrao());
}

TEST_F(EdicaoLista, StockEntriesAndWhatOpensTheFormInstead) {
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 3);
    // A stock edit starts empty: what is typed is added to the stock, not put in its place.
    EXPECT_EQ(FPagina->EdicaoLista().EditorLista->text(), QString());
    EXPECT_EQ(FPagina->EdicaoLista().EditorLista->placeholderText(), QStringLiteral("+ chegou"));
    EXPECT_EQ(FPagina->ListaProdutos->TextoAviso,
              QStringLiteral("Quanto chegou (soma no estoque)  ·  Enter lança  ·  Esc desiste"));
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("2,5"));
    QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Return);
    // 2,5 for a product sold by unit is refused before any request.
    EXPECT_EQ(Movimentos(), 0u);
    EXPECT_EQ(Pilula(), QStringLiteral("\"Café\" é por unidade: use número inteiro."));
    EXPECT_TRUE(PilulaErro());

    Editar("Queijo", 3, QStringLiteral("2,5"));
    // Queijo is weighed, so 2,5 is accepted and sent once; the cell shows the server's total, 4,5.
    ASSERT_EQ(Movimentos(), 1u);
    EXPECT_EQ(Pilula(), QStringLiteral("\"Queijo\": +2,5. Estoque agora: 4,5."));
    EXPECT_EQ(Celula("Queijo", 3), QStringLiteral("4,5"));

    // A pasted text that is no quantity records nothing.
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 3);
    // setText skips the typing filter, as a paste would. "1e3" is not taken as a quantity, so no
    // second movement is sent.
    FPagina->EdicaoLista().EditorLista->setText(QStringLiteral("1e3"));
    QTest::keyClick(FPagina->EdicaoLista().EditorLista, Qt::Key_Return);
    EXPECT_EQ(Pilula(), QStringLiteral("Digite quanto chegou."));
    EXPECT_EQ(Movimentos(), 1u);

    // Variations: the pill explains and the form opens.
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Camiseta"), 3);
    // No editor opens; the pill explains the variations and the form shows p4.
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_EQ(Pilula(),
              QStringLiteral("\"Camiseta\" tem variações: o estoque dele é por variação."));
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p4");
    FPagina->FecharFolha(fpFicha);

    // A promotion's price opens the form.
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Promo"), 4);
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p3");
    // The list selection also moves to Promo.
    EXPECT_EQ(FPagina->ListaProdutos->ItemIndex(), Linha("Promo"));
    FPagina->FecharFolha(fpFicha);

    // A seller opens the form too.
    AlterarSessao([](TSessao& s) { s.PapelUsuario = "vendedor"; });
    // For a seller even Café's plain price opens the form.
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
}

TEST_F(EdicaoLista, ScrollingCancelsAndAnotherCellSavesTheOpenPriceFirst) {
    FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila = "nenhum";
    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    FPagina->EdicaoLista().EditorLista->clear();
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("999"));
    // A scroll cancels the open edit without saving: the editor hides and the cell keeps 12,90.
    FPagina->AoRolarListaProdutos();
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    EXPECT_TRUE(FPagina->EdicaoLista().EditorLista->isHidden());
    EXPECT_EQ(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila, "nenhum");
    EXPECT_EQ(Celula("Café", 4), QStringLiteral("R$ 12,90"));

    FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), 4);
    FPagina->EdicaoLista().EditorLista->clear();
    QTest::keyClicks(FPagina->EdicaoLista().EditorLista, QStringLiteral("1500"));
    // A real click on another row's stock cell.
    const int queijo = Linha("Queijo");
    // The click lands 14 pixels inside the right edge of Queijo's stock cell, at its vertical
    // middle.
    const TRetangulo r = FPagina->ListaProdutos->CalcularRetanguloCelula(queijo, 3);
    QTest::mouseClick(FPagina->ListaProdutos, Qt::LeftButton, {},
                      QPoint(r.Direita - 14, (r.Topo + r.Baixo) / 2));
    // The click first saves the open price (the sentinel is gone and Café shows 15,00), then opens
    // the stock edit on Queijo without sending a movement.
    EXPECT_NE(FPagina->EdicaoLista().UltimoSalvamentoLista.ErroFila, "nenhum");
    EXPECT_EQ(Celula("Café", 4), QStringLiteral("R$ 15,00"));
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), queijo);
    EXPECT_EQ(FPagina->EdicaoLista().ColunaEditada(), 3);
    EXPECT_EQ(Movimentos(), 0u);
}

// On a 1024-pixel window the hint under the name spreads over the row's pill (and, for a
// price, its stock), which that row leaves undrawn while the value is typed: the keys to save
// and to give up stay in sight. Closing the editor gives the row its cells back.
TEST_F(EdicaoLista, OnASmallWindowTheHintShowsWhole) {
    FJanela->resize(1024, 600);
    // The page is 814 pixels wide here, too narrow for the hint on the name's own line.
    FPagina->setGeometry(210, 56, 1024 - 210, 544);
    TCustomListView* lista = FPagina->ListaProdutos;
    for (const int coluna : {TEdicaoLista::kColunaPreco, TEdicaoLista::kColunaEstoque}) {
        FPagina->EdicaoLista().IniciarEdicaoNaLista(Linha("Café"), coluna);
        ASSERT_EQ(FPagina->EdicaoLista().LinhaEditada(), Linha("Café")) << coluna;
        // For both columns, the hint goes to a second line with its whole text, ending in "Esc
        // desiste". Its right edge does not pass the edited column's left edge.
        const TCustomListView::TLugarAviso aviso = lista->LugarDoAviso();
        EXPECT_TRUE(aviso.SegundaLinha) << coluna;
        EXPECT_EQ(aviso.Texto, lista->TextoAviso) << coluna;
        EXPECT_TRUE(aviso.Texto.endsWith(QStringLiteral("Esc desiste"))) << coluna;
        int x = 0, w = 0;
        lista->PosicaoColuna(coluna, x, w);
        EXPECT_LE(aviso.Retangulo.Direita, x) << coluna;
        FPagina->CancelarEdicaoNaLista();
        // After cancelling, no column is left undrawn under the hint.
        EXPECT_EQ(lista->ColunasSobAviso, 0) << coluna;
    }
}

TEST_F(EdicaoLista, DemoScenesStartOnRow2) {
    DefinirModoDemo(true);
    struct TCaso {
        int Cena;
        int Coluna;
        const char* Texto;
    };
    for (const TCaso& c : {TCaso{115, 4, "7,49"}, TCaso{116, 3, "12"}}) {
        // Each scene arms the 2500 ms demo timer; DemoEdicaoLista is called directly instead of
        // waiting for it.
        FPagina->MostrarCenaDemo(c.Cena);
        ASSERT_TRUE(FPagina->TimerDemoProdutos->isActive());
        EXPECT_EQ(FPagina->TimerDemoProdutos->interval(), 2500);
        FPagina->DemoEdicaoLista();
        EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), 2) << c.Cena;
        EXPECT_EQ(FPagina->EdicaoLista().ColunaEditada(), c.Coluna);
        EXPECT_EQ(FPagina->EdicaoLista().EditorLista->text(), QString::fromUtf8(c.Texto));
        // The scene's editor stays open when the focus leaves it.
        FPagina->CampoBusca()->setFocus();
        EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), 2);
        FPagina->CancelarEdicaoNaLista();
    }
    // The categories scene opens the drawer; too few rows start nothing.
    FPagina->MostrarCenaDemo(170);
    FPagina->DemoEdicaoLista();
    EXPECT_TRUE(FPagina->FolhaAberta(fpCategorias));
    EXPECT_EQ(FPagina->CenaDemoProdutos, 'y');
    FPagina->FecharFolha(fpCategorias);
    // The form scenes open the 4th or the 5th product in the form.
    for (const auto& [cena, linha] : {std::pair{79, 3}, std::pair{117, 4}, std::pair{119, 4}}) {
        FPagina->MostrarCenaDemo(cena);
        EXPECT_TRUE(FPagina->FolhaAberta(fpFicha)) << cena;
        EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, FPagina->Busca().ResultadosBusca[linha].id)
            << cena;
        FPagina->FecharFolha(fpFicha);
    }
    // Cut to four rows, neither scene 115's edit nor scene 117's form starts.
    FPagina->Busca().ResultadosBusca.resize(4);
    FPagina->MostrarCenaDemo(115);
    FPagina->DemoEdicaoLista();
    EXPECT_EQ(FPagina->EdicaoLista().LinhaEditada(), -1);
    FPagina->MostrarCenaDemo(117);  // too few rows: no form
    EXPECT_FALSE(FPagina->FolhaAberta(fpFicha));
    // No demo step sent any request to the server.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

}  // namespace teste_edicaolista
