// The product form: its pure routines (dates, prices, masks), loading a product into it,
// the unit and weight boxes, the validation order, saves into the offline queue with the
// scale file and the label button, and the keys.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ufila.h"
#include "core/ujson.h"
#include "core/uprod.h"
#include "food/ucomplementos.h"
#include "products/uavisoflutuante.h"
#include "products/ubalancaenv.h"
#include "products/ubuscaprodutos.h"
#include "products/ucontrolesficha.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufichaproduto.h"
#include "products/ugtin.h"
#include "products/upaginaprodutos.h"
#include "products/urotinasficha.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_ufichaproduto {

using namespace ov;
using namespace ov::teste;

TEST(RotinasFicha, ExpiryDatesTypedAndStored) {
    // Each case is the typed text, whether it is accepted, and the stored form expected, which is
    // empty on rejection.
    struct TCaso {
        const char* Texto;
        bool Aceita;
        const char* Data;
    };
    const std::vector<TCaso> casos = {
        {"31/12/2030", true, "2030-12-31"}, {"25/12/2026", true, "2026-12-25"},
        {"31/02/2030", false, ""},          {"1/1/2030", false, ""},
        {"01/01/1999", false, ""},          {"25/12/2101", false, ""},
        {"00/12/2030", false, ""},          {"12/13/2030", false, ""},
        {"ab/12/2030", false, ""},          {"29/02/2028", true, "2028-02-29"},
        {"31/04/2030", false, ""},          {"31/06/2030", false, ""},
        {"31/09/2030", false, ""},          {"31/11/2030", false, ""},
        {"30/11/2030", true, "2030-11-30"}, {"31/10/2030", true, "2030-10-31"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Texto);
        // data starts as "x", so the empty expectations prove that a rejection overwrites the
        // output.
        std::string data = "x";
        EXPECT_EQ(LerDataValidade(caso.Texto, data), caso.Aceita);
        EXPECT_EQ(data, caso.Data);
    }
    // FormatarDataValidade turns the stored yyyy-mm-dd into dd/mm/yyyy. Text that is not a valid
    // date, or is out of range, gives an empty string.
    EXPECT_EQ(FormatarDataValidade("2026-12-25"), "25/12/2026");
    EXPECT_EQ(FormatarDataValidade("?"), "");
    EXPECT_EQ(FormatarDataValidade(""), "");
    EXPECT_EQ(FormatarDataValidade("2026-02-31"), "");
    EXPECT_EQ(FormatarDataValidade("1999-12-25"), "");
}

TEST(RotinasFicha, PriceFromCostAndMarginAndTheMarginBack) {
    // The first argument is the margin in percent and the second the cost. Cost 10 at 30% gives
    // 13.00, and with the ending-in-9 option it gives 13.09.
    EXPECT_DOUBLE_EQ(CalcularPreco(30, 10, false), 13.0);
    EXPECT_DOUBLE_EQ(CalcularPreco(30, 10, true), 13.09);
    EXPECT_DOUBLE_EQ(CalcularPreco(0, 0.125, false), 0.12);  // halves to even
    // TerminarEm9 sets the last cent digit to 9: 12.34 and 12.30 both become 12.39, and 12.39
    // stays as it is.
    EXPECT_DOUBLE_EQ(TerminarEm9(12.34), 12.39);
    EXPECT_DOUBLE_EQ(TerminarEm9(12.30), 12.39);
    EXPECT_DOUBLE_EQ(TerminarEm9(12.39), 12.39);
    // The margin is (price − cost) / cost with one decimal. Cost 8 and price 10 give 25,0, and
    // cost 3 and price 4 give 33,3. An empty or unreadable cost, or a zero price, gives an empty
    // text.
    EXPECT_EQ(TextoMargem("8,00", "10,00"), "25,0");
    EXPECT_EQ(TextoMargem("3,00", "4,00"), "33,3");
    EXPECT_EQ(TextoMargem("", "10,00"), "");
    EXPECT_EQ(TextoMargem("8,00", "0,00"), "");
    EXPECT_EQ(TextoMargem("x", "10,00"), "");
}

TEST(RotinasFicha, MoneyAndDateMasksAndKeyFilters) {
    // MascararDinheiro keeps only the digits and reads them as cents. "0,012" has the digits 0012,
    // which is 12 cents and shows as 0,12. Leading zeros drop, and text without digits gives an
    // empty string.
    EXPECT_EQ(MascararDinheiro("1"), "0,01");
    EXPECT_EQ(MascararDinheiro("0,012"), "0,12");
    EXPECT_EQ(MascararDinheiro("0,125"), "1,25");
    EXPECT_EQ(MascararDinheiro("1,250"), "12,50");
    EXPECT_EQ(MascararDinheiro("000"), "0,00");
    EXPECT_EQ(MascararDinheiro("abc"), "");
    EXPECT_EQ(MascararDinheiro("12345678901234"), "1.234.567.890,12");
    // Slashes go in after the day and the month, and digits past the eighth are dropped.
    EXPECT_EQ(MascararValidade("2512"), "25/12");
    EXPECT_EQ(MascararValidade("25122026999"), "25/12/2026");
    EXPECT_EQ(MascararValidade("2"), "2");
    // Number fields accept digits and the comma. Digit-only fields refuse the comma but do accept
    // the codes 8 and 22.
    EXPECT_TRUE(TeclaNumeroAceita(U','));
    EXPECT_TRUE(TeclaNumeroAceita(U'7'));
    EXPECT_FALSE(TeclaNumeroAceita(U'a'));
    EXPECT_FALSE(TeclaDigitoAceita(U','));
    EXPECT_TRUE(TeclaDigitoAceita(8));
    EXPECT_TRUE(TeclaDigitoAceita(22));
    // The copies text is trimmed before it is read. Zero, empty or unreadable text gives 1, and
    // anything over 99 gives 99.
    EXPECT_EQ(LerCopiasEtiqueta("0"), 1);
    EXPECT_EQ(LerCopiasEtiqueta("150"), 99);
    EXPECT_EQ(LerCopiasEtiqueta(""), 1);
    EXPECT_EQ(LerCopiasEtiqueta("x"), 1);
    EXPECT_EQ(LerCopiasEtiqueta(" 7 "), 7);
}

// The page with the label sheet's hooks recorded.
class TPaginaFichaTeste : public TPaginaProdutos {
public:
    using TPaginaProdutos::TPaginaProdutos;
    // The label-count refresh is counted here, not sent to the label panel, so the tests can check
    // when a save triggers it.
    void AtualizarContagemEtiquetas() override { ++Contagens; }
    // Each copies request from the form is recorded as an id and copies pair, in call order.
    void DefinirCopiasPendente(const std::string& id, int copias) override {
        Copias.push_back({id, copias});
    }
    int Contagens = 0;
    std::vector<std::pair<std::string, int>> Copias;
};

class FichaProduto : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        CadastroProdutos().Limpar();
        DefinirModoDemo(false);
        // The scale state is zeroed and the scale folder is placed under the data folder, so that
        // tests can list the files a save writes.
        ZerarEstadoBalanca();
        DefinirPastaBalanca(PastaDados() + "balanca/");
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaFichaTeste(FJanela.get());
        // The page is placed inside a 1200x700 window, as it would sit next to a side menu.
        FPagina->setGeometry(210, 56, 990, 592);
        // The unsaved-changes question records its title and returns FDescartar, so no dialog
        // blocks a test.
        FPagina->Perguntar = [this](const QString& titulo, const QString&, const QString&,
                                    const QString&) {
            FPerguntas.push_back(titulo);
            return FDescartar;
        };
        // Categories, search results and the waiting count are fixed, so loading the form needs no
        // server answer for them.
        FPagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
            lista = {{"c1", "Bebidas"}, {"c2", "Doces"}};
            return true;
        };
        FPagina->Busca().Buscar = [](const std::string&, int, TProds& lista, bool& temMais,
                                     std::string&) {
            lista.clear();
            temMais = false;
            return true;
        };
        FPagina->Busca().ContarAguardando = [] { return 0; };
    }
    void TearDown() override {
        // The window is destroyed first, and the page goes with it as its child. Then the offline
        // queue is stopped and the connection flags are reset for the next test.
        FJanela.reset();
        EncerrarFila();
        CadastroProdutos().Limpar();
        ZerarEstadoBalanca();
        SemConexao = false;
        ModoSemInternet = false;
        TTesteBackend::TearDown();
    }
    void Copia(const std::string& json) {
        // The local product file is written and the registry cleared before reloading, so the
        // registry holds exactly the given JSON.
        ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "produtos-emp-1.json", json));
        CadastroProdutos().Limpar();
        ASSERT_TRUE(CarregarProdutosLocal());
    }
    void Mostrar() {
        // Waiting for the window to be exposed lets focus and key events work, so hasFocus checks
        // are meaningful.
        FJanela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FJanela.get()));
        FPagina->show();
    }
    static void Digitar(QLineEdit* campo, const QString& texto) {
        // Typing with real key events runs each field's key filters and masks, as if the user had
        // typed.
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }
    static void Trocar(QLineEdit* campo, const QString& texto) {
        // Select-all then Backspace empties the field through key handling, so the new text is
        // masked from scratch.
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, texto);
    }
    // The notice the user sees: the form's strip while the drawer is open, else the pill.
    QString Aviso() const {
        // The form's strip is used only while the drawer is open and the strip is not hidden. In
        // every other case the floating notice is read.
        if (FPagina->GavetaFicha->EstaAberto() && !FPagina->Ficha().FaixaAviso->isHidden())
            return FPagina->Ficha().TextoFaixaAviso->text();
        return FPagina->AvisoFlutuante()->Texto();
    }
    bool AvisoErro() const {
        // In the strip, the "!" icon marks an error. The floating notice carries its own error
        // flag.
        if (FPagina->GavetaFicha->EstaAberto() && !FPagina->Ficha().FaixaAviso->isHidden())
            return FPagina->Ficha().IconeFaixaAviso->text() == QStringLiteral("!");
        return FPagina->AvisoFlutuante()->Erro();
    }
    // DaLista returns a default TProd when the id is not in the registry.
    static TProd DaLista(const std::string& id) {
        for (const TProd& p : CadastroProdutos().Registros())
            if (p.id == id) return p;
        return {};
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaFichaTeste* FPagina = nullptr;
    std::vector<QString> FPerguntas;
    bool FDescartar = false;
};

// p1 has a cost, stock and expiry and does not go to the scale. p2 is sold by weight, goes to the
// scale, and has preco_original 50 above its price of 40.
const char kLista[] =
    R"([{"id":"p1","codigo":"7890","nome":"Arroz","preco":10,"custo":8,"estoque":5,)"
    R"("unidade_comercial":"UN","enviar_balanca":false,"validade":"2027-03-01"},)"
    R"({"id":"p2","codigo":"2001","nome":"Queijo","preco":40,"unidade_comercial":"KG",)"
    R"("vendido_por_peso":true,"enviar_balanca":true,"preco_original":50}])";

TEST_F(FichaProduto, LoadingFillsEveryFieldAndPriceFollowsCostAndMargin) {
    TProd p;
    p.id = "p9";
    p.codigo = "123";
    p.nome = "Bolo";
    p.preco = 8;
    p.preco_original = 10;
    p.custo = 5;
    p.tem_custo = true;
    p.estoque = 2.5;
    p.unidade_comercial = "cx2";
    p.validade = "2026-12-25";
    p.categoria_id = "c2";
    p.validade_dias = 4;
    // The price field shows the original 10 and the promotional field the current 8, because the
    // loaded price is below preco_original.
    FPagina->AbrirFichaProduto(p, false);
    EXPECT_EQ(FPagina->Ficha().TituloFicha, QStringLiteral("Editar produto"));
    EXPECT_EQ(FPagina->Ficha().CampoPreco->text(), QStringLiteral("10,00"));
    EXPECT_EQ(FPagina->Ficha().CampoPromocional->text(), QStringLiteral("8,00"));
    EXPECT_FALSE(FPagina->Ficha().LinkLimparPromocao->isHidden());
    EXPECT_EQ(FPagina->Ficha().CampoCusto->text(), QStringLiteral("5,00"));
    // The margin comes from the price field, not the promotion: (10 − 5) / 5 = 100,0.
    EXPECT_EQ(FPagina->Ficha().CampoMargem->text(), QStringLiteral("100,0"));
    EXPECT_EQ(FPagina->Ficha().CampoEstoque->text(), QStringLiteral("2,5"));
    // Stock is read-only when editing an existing product, and editable on a new one.
    EXPECT_TRUE(FPagina->Ficha().CampoEstoque->isReadOnly());
    EXPECT_EQ(FPagina->Ficha().CampoValidade->text(), QStringLiteral("25/12/2026"));
    EXPECT_EQ(FPagina->Ficha().CampoDiasValidade->text(), QStringLiteral("4"));
    // The stored unit "cx2" is shown in capitals.
    EXPECT_EQ(FPagina->Ficha().ComboUnidade->ObterTexto(), QStringLiteral("CX2"));
    EXPECT_EQ(FPagina->ComboCategoria->ObterTexto(), QStringLiteral("Doces"));
    // Loading a product does not mark the form as changed.
    EXPECT_FALSE(FPagina->FichaAlterada);

    // A new product: cost 10,00 and margin 30 give 13,00; with prices ending in 9, 13,09.
    FPagina->NovoProduto();
    // A new product opens the drawer with an editable stock and the first category.
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_TRUE(FPagina->Ficha().FichaNova);
    EXPECT_FALSE(FPagina->Ficha().CampoEstoque->isReadOnly());
    EXPECT_EQ(FPagina->ComboCategoria->ItemIndex(), 0);
    Digitar(FPagina->Ficha().CampoCusto, QStringLiteral("1000"));
    // The digits 1000 are masked into 10,00, as cents.
    EXPECT_EQ(FPagina->Ficha().CampoCusto->text(), QStringLiteral("10,00"));
    Digitar(FPagina->Ficha().CampoMargem, QStringLiteral("30"));
    EXPECT_EQ(FPagina->Ficha().CampoPreco->text(), QStringLiteral("13,00"));
    EXPECT_TRUE(FPagina->FichaAlterada);
    FPagina->Ficha().PrecoTerminar9 = true;
    // Retyping the same margin recomputes the price with the ending-in-9 option now on.
    Trocar(FPagina->Ficha().CampoMargem, QStringLiteral("30"));
    EXPECT_EQ(FPagina->Ficha().CampoPreco->text(), QStringLiteral("13,09"));
    // The price typed recomputes the margin; letters never reach a number field.
    Trocar(FPagina->Ficha().CampoPreco, QStringLiteral("12x50"));
    // The x in "12x50" was filtered out, giving 1250, which shows as 12,50. The margin then
    // becomes (12,50 − 10) / 10 = 25,0.
    Trocar(FPagina->Ficha().CampoDiasValidade, QStringLiteral("1a2"));
    // Number fields drop letters as they are typed, so "1a2" stays "12".
    EXPECT_EQ(FPagina->Ficha().CampoDiasValidade->text(), QStringLiteral("12"));
    EXPECT_EQ(FPagina->Ficha().CampoPreco->text(), QStringLiteral("12,50"));
    EXPECT_EQ(FPagina->Ficha().CampoMargem->text(), QStringLiteral("25,0"));
    // The mask: 1, 2, 5, 0.
    Trocar(FPagina->Ficha().CampoPromocional, QString());
    // Each keystroke re-masks the whole field, shifting the cents in: 1, 12, 125, 1250.
    std::vector<QString> vistos;
    for (QChar c : QStringLiteral("1250")) {
        QTest::keyClick(FPagina->Ficha().CampoPromocional, c.toLatin1());
        vistos.push_back(FPagina->Ficha().CampoPromocional->text());
    }
    EXPECT_EQ(vistos, (std::vector<QString>{"0,01", "0,12", "1,25", "12,50"}));
    EXPECT_FALSE(FPagina->Ficha().LinkLimparPromocao->isHidden());
    // Clearing the promotion empties its field and hides the link that offers to clear it.
    FPagina->Ficha().LimparPromocao();
    EXPECT_TRUE(FPagina->Ficha().CampoPromocional->text().isEmpty());
    EXPECT_TRUE(FPagina->Ficha().LinkLimparPromocao->isHidden());
    // The date mask.
    Digitar(FPagina->Ficha().CampoValidade, QStringLiteral("25122026"));
    // The slashes are put in as the eight digits are typed.
    EXPECT_EQ(FPagina->Ficha().CampoValidade->text(), QStringLiteral("25/12/2026"));
}

TEST_F(FichaProduto, UnitAndWeightBoxFollowEachOther) {
    FPagina->NovoProduto();
    TComboModerno* u = FPagina->Ficha().ComboUnidade;
    // DefinirIndice alone does not run the change handler, so AoMudar is called to act as the
    // user's pick.
    u->DefinirIndice(1);  // KG, as the user's choice reports it
    u->AoMudar(u);
    EXPECT_TRUE(FPagina->Ficha().MarcaPeso->Checked());
    FPagina->Ficha().MarcaPeso->SetChecked(false);
    // Unchecking the weight box sets the unit back to UN, and checking it sets KG.
    FPagina->Ficha().MarcaPeso->AoClicar(FPagina->Ficha().MarcaPeso);
    EXPECT_EQ(u->ObterTexto(), QStringLiteral("UN"));
    u->DefinirIndice(6);  // PC
    u->AoMudar(u);
    // Picking a unit other than KG unchecks the weight box.
    EXPECT_FALSE(FPagina->Ficha().MarcaPeso->Checked());
    FPagina->Ficha().MarcaPeso->SetChecked(true);
    FPagina->Ficha().MarcaPeso->AoClicar(FPagina->Ficha().MarcaPeso);
    EXPECT_EQ(u->ObterTexto(), QStringLiteral("KG"));
}

TEST_F(FichaProduto, ValidationStopsAtTheFirstFailureAndFocusesItsField) {
    // Each case starts from a valid new form (name Bolo, price 5,00) with one field broken. Focus
    // is put on the name first, so moving it to the failing field can be seen.
    Mostrar();
    struct TCaso {
        const char* Nome;
        std::function<void(TPaginaProdutos&)> Preparar;
        QString Mensagem;
        // A pointer to the form's field that must hold focus after the failure.
        QLineEdit* TFichaProduto::*Campo;
    };
    const std::vector<TCaso> casos = {
        {"price unreadable", [](TPaginaProdutos& f) { f.Ficha().CampoPreco->setText("1,2,3"); },
         QStringLiteral("O preço está em formato inválido. Use números, por exemplo 12,50."),
         &TFichaProduto::CampoPreco},
        {"zero price", [](TPaginaProdutos& f) { f.Ficha().CampoPreco->setText("0,00"); },
         QStringLiteral("Coloque o preço do produto. Produto com preço zero não pode ser salvo "
                        "(só se marcar \"Preço digitado no caixa\")."),
         &TFichaProduto::CampoPreco},
        {"promotion unreadable",
         [](TPaginaProdutos& f) { f.Ficha().CampoPromocional->setText("a"); },
         QStringLiteral("Preço promocional inválido."), &TFichaProduto::CampoPromocional},
        {"promotion not lower",
         [](TPaginaProdutos& f) { f.Ficha().CampoPromocional->setText("5,00"); },
         QStringLiteral("O preço promocional deve ser menor que o preço normal."),
         &TFichaProduto::CampoPromocional},
        {"cost unreadable", [](TPaginaProdutos& f) { f.Ficha().CampoCusto->setText("1,2,3"); },
         QStringLiteral("O custo está em formato inválido. Use números, por exemplo 8,90."),
         &TFichaProduto::CampoCusto},
        {"stock unreadable", [](TPaginaProdutos& f) { f.Ficha().CampoEstoque->setText("1,2,3"); },
         QStringLiteral("O estoque está em formato inválido."), &TFichaProduto::CampoEstoque},
        {"ncm length", [](TPaginaProdutos& f) { f.Ficha().CampoNcm->setText("1234"); },
         QStringLiteral("O NCM tem 8 números (ou deixe em branco)."), &TFichaProduto::CampoNcm},
        {"expiry", [](TPaginaProdutos& f) { f.Ficha().CampoValidade->setText("31/02/2027"); },
         QStringLiteral("A validade está incompleta. Use dia/mês/ano, por exemplo 25/12/2026 "
                        "(ou deixe em branco)."),
         &TFichaProduto::CampoValidade},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        FPagina->NovoProduto();
        FPagina->Ficha().CampoNome->setText("Bolo");
        FPagina->Ficha().CampoPreco->setText("5,00");
        caso.Preparar(*FPagina);
        FPagina->Ficha().CampoNome->setFocus();
        TProd p;
        EXPECT_FALSE(FPagina->Ficha().LerFichaProduto(p));
        EXPECT_EQ(Aviso(), caso.Mensagem);
        EXPECT_TRUE(AvisoErro());
        EXPECT_TRUE((FPagina->Ficha().*caso.Campo)->hasFocus());
    }
    // Zero price with "Preço digitado no caixa": accepted; an empty new stock reads 0.
    FPagina->NovoProduto();
    FPagina->Ficha().CampoNome->setText("Saco");
    FPagina->Ficha().CampoPreco->setText("0,00");
    FPagina->Ficha().CampoEstoque->clear();
    FPagina->Ficha().MarcaPrecoNoCaixa->SetChecked(true);
    TProd p;
    ASSERT_TRUE(FPagina->Ficha().LerFichaProduto(p));
    // With "Preço digitado no caixa" checked, a zero price is accepted. An empty stock on a new
    // product reads as 0, and an empty promotion as preco_original 0.
    EXPECT_EQ(p.preco_no_caixa, 1);
    EXPECT_DOUBLE_EQ(p.estoque, 0);
    EXPECT_EQ(p.preco_original, 0);
    EXPECT_EQ(p.validade, "");
}

TEST_F(FichaProduto, SavesIntoTheQueueWithTheirNoticesAndTheScaleFile) {
    Copia(kLista);
    Mostrar();

    // An edit online: price only; no promotion known stays unsent, the expiry as loaded.
    TProd arroz = DaLista("p1");
    // preco_original −1 means the promotion was never read, so the save must not send it.
    arroz.preco_original = -1;
    FPagina->AbrirFichaProduto(arroz, false);
    FPagina->MostrarFichaProduto();
    // The digits 1190 mask into 11,90.
    Trocar(FPagina->Ficha().CampoPreco, QStringLiteral("1190"));
    FPagina->Ficha().CampoEstoque->setText("999");  // read-only for an existing product: ignored
    FPagina->SalvarFichaProduto();
    // A successful online save closes the drawer and updates the registry. The read-only stock
    // keeps 5, not the 999 typed.
    EXPECT_EQ(Aviso(), QStringLiteral("Salvo: Arroz"));
    EXPECT_FALSE(AvisoErro());
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_DOUBLE_EQ(DaLista("p1").preco, 11.9);
    EXPECT_DOUBLE_EQ(DaLista("p1").estoque, 5);
    // Each successful save refreshes the label count once.
    EXPECT_EQ(FPagina->Contagens, 1);

    // Offline, a scale product whose scale box is unchecked: the file is rebuilt without it.
    ModoSemInternet = true;
    // Both flags put the save into the offline queue.
    SemConexao = true;
    FPagina->AbrirFichaProduto(DaLista("p2"), false);
    FPagina->MostrarFichaProduto();
    FPagina->Ficha().MarcaBalanca->SetChecked(false);
    // AoClicar runs the box's handler, as a click would, after its state is set.
    FPagina->Ficha().MarcaBalanca->AoClicar(FPagina->Ficha().MarcaBalanca);
    FPagina->Ficha().LimparPromocao();
    FPagina->SalvarFichaProduto();
    // The rebuilt scale file counts 0 products: p1 never went to the scale and p2 was just taken
    // off.
    EXPECT_EQ(Aviso(), QStringLiteral("Sem internet: \"Queijo\" ficou salvo NESTE computador e o "
                                      "arquivo da balança foi atualizado (0 produto(s)). Vai "
                                      "para o servidor quando a internet voltar."));
    EXPECT_FALSE(DaLista("p2").enviar_balanca);
    {
        // The folder holds one file, and it contains neither form of the name.
        const QStringList arquivos =
            QDir(QString::fromStdString(PastaDados() + "balanca/")).entryList(QDir::Files);
        ASSERT_EQ(arquivos.size(), 1);
        const std::string conteudo =
            LerArquivoTexto(PastaDados() + "balanca/" + arquivos[0].toStdString());
        EXPECT_EQ(conteudo.find("QUEIJO"), std::string::npos);
        EXPECT_EQ(conteudo.find("Queijo"), std::string::npos);
    }
    // Clearing the promotion stores preco_original as 0.
    EXPECT_EQ(DaLista("p2").preco_original, 0);

    // Offline, a product that never went to the scale: the file is left alone.
    FPagina->AbrirFichaProduto(DaLista("p1"), false);
    FPagina->MostrarFichaProduto();
    Trocar(FPagina->Ficha().CampoNome, QStringLiteral("Arroz 5kg"));
    FPagina->SalvarFichaProduto();
    // Saving a product that is not on the scale leaves the folder with the same single file.
    EXPECT_EQ(QDir(QString::fromStdString(PastaDados() + "balanca/")).entryList(QDir::Files).size(),
              1);
    EXPECT_EQ(Aviso(), QStringLiteral("Sem internet: \"Arroz 5kg\" ficou salvo NESTE computador "
                                      "e vai para o servidor quando a internet voltar."));

    // A failed save keeps the form as typed.
    FPagina->NovoProduto();
    // The code 7890 already belongs to p1, so the new product is refused. The drawer stays open
    // and the form is still new.
    FPagina->Ficha().CampoNome->setText("Outro");
    FPagina->Ficha().CampoCodigo->setText("7890");
    FPagina->Ficha().CampoPreco->setText("3,00");
    FPagina->SalvarFichaProduto();
    EXPECT_TRUE(
        Aviso().startsWith(QStringLiteral("Não salvou: Já existe um produto com o código")));
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_TRUE(FPagina->Ficha().FichaNova);
}

TEST_F(FichaProduto, AQueueFileThatCannotBeWrittenIsNoPlainSuccess) {
    Copia(kLista);
    Mostrar();
    // The queue file's place is taken by a folder: the change waits in memory only.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(CaminhoFila())));
    // With the queue file blocked by a folder, the save still reports success, but with extra text
    // and flagged as an error.
    FPagina->AbrirFichaProduto(DaLista("p1"), false);
    FPagina->MostrarFichaProduto();
    Trocar(FPagina->Ficha().CampoPreco, QStringLiteral("1200"));
    FPagina->SalvarFichaProduto();
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Salvo: Arroz "))) << Aviso().toStdString();
    EXPECT_TRUE(AvisoErro());
}

TEST_F(FichaProduto, LabelButtonSavesANewProductFirstAndHoldsTheCopies) {
    Copia(kLista);
    Mostrar();
    // The server accepts the PATCH the label button sends for the saved product.
    Api->Responder("PATCH", "/rest/v1/produtos", 204, "");
    FPagina->NovoProduto();
    FPagina->Ficha().CampoNome->setText("Pão");
    FPagina->Ficha().CampoPreco->setText("1,50");
    FPagina->Ficha().CampoCopias->setText("0");
    // On a new product the label button first saves it, which gives it an id and ends FichaNova,
    // and keeps the drawer open.
    FPagina->Ficha().ImprimirEtiquetaFicha();
    EXPECT_FALSE(FPagina->Ficha().FichaNova);
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_FALSE(FPagina->Ficha().ProdutoAnterior.id.empty());
    ASSERT_EQ(FPagina->Copias.size(), 1u);
    // The copies text "0" is read as 1 and passed to DefinirCopiasPendente, and the notice uses
    // the singular.
    EXPECT_EQ(FPagina->Copias[0].second, 1);
    EXPECT_EQ(Aviso(), QStringLiteral("Salvo e na fila de etiquetas: Pão (1 cópia)."));

    FPagina->Ficha().CampoCopias->setText("7");
    // A second press on the now-saved product passes 7 copies, and the notice switches to the
    // plural.
    FPagina->Ficha().ImprimirEtiquetaFicha();
    ASSERT_EQ(FPagina->Copias.size(), 2u);
    EXPECT_EQ(FPagina->Copias[1].second, 7);
    EXPECT_EQ(Aviso(), QStringLiteral("Salvo e na fila de etiquetas: Pão (7 cópias)."));
}

TEST_F(FichaProduto, KeysAndTheUnsavedChangesQuestion) {
    Mostrar();
    FPagina->NovoProduto();
    Digitar(FPagina->Ficha().CampoNome, QStringLiteral("Bolo"));
    EXPECT_TRUE(FPagina->FichaAlterada);
    // Return in the name field moves focus on to the next field.
    QTest::keyClick(FPagina->Ficha().CampoNome, Qt::Key_Return);
    EXPECT_FALSE(FPagina->Ficha().CampoNome->hasFocus());

    // Ctrl+N and Esc (the drawer's close) ask; "Continuar editando" keeps everything.
    FDescartar = false;
    // Answering "Continuar editando" (false) leaves the typed name in place, and PodeFecharFicha
    // refuses. One question is recorded for each attempt.
    FPagina->NovoProduto();
    EXPECT_EQ(FPagina->Ficha().CampoNome->text(), QStringLiteral("Bolo"));
    EXPECT_FALSE(FPagina->PodeFecharFicha());
    EXPECT_EQ(FPerguntas.size(), 2u);
    EXPECT_EQ(FPerguntas[0], QStringLiteral("Alterações não salvas"));
    // Answering discard lets the form close and clears the changed flag.
    FDescartar = true;
    EXPECT_TRUE(FPagina->PodeFecharFicha());
    EXPECT_FALSE(FPagina->FichaAlterada);

    // Enter in the NCM field saves (here it stops at the zero price).
    FPagina->NovoProduto();
    // Enter in the NCM field runs the save, which stops at the zero-price check.
    FPagina->Ficha().CampoNome->setText("Bolo");
    FPagina->Ficha().CampoNcm->setFocus();
    QTest::keyClick(FPagina->Ficha().CampoNcm, Qt::Key_Return);
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("Coloque o preço do produto.")));
}

TEST_F(FichaProduto, CodeLookupLoadsOffersOrAsksTheSharedBase) {
    Copia(kLista);
    Mostrar();
    std::vector<std::string> pedidos;
    TProd daBase;
    // The shared-base lookup is replaced: it records the digits asked for and returns daBase,
    // which counts as found when it has an id.
    FPagina->Ficha().ProcurarGtin = [&](const std::string& digitos, TProd& p) {
        pedidos.push_back(digitos);
        p = daBase;
        return !p.id.empty();
    };
    // codigo runs the lookup at once, instead of waiting for the typing timer.
    auto codigo = [&](const QString& texto) {
        FPagina->Ficha().CampoCodigo->setText(texto);
        FPagina->Ficha().ProcurarCodigo();
    };

    // "123": too short, nothing at all.
    FPagina->NovoProduto();
    // Three digits are too short to look up: there is no notice and nothing is asked.
    codigo(QStringLiteral("123"));
    EXPECT_TRUE(Aviso().isEmpty() || FPagina->Ficha().FaixaAviso->isHidden());
    EXPECT_TRUE(pedidos.empty());

    // A new product with an existing code loads it, typed name or not.
    FPagina->Ficha().CampoNome->setText("Outro");
    // On a new form, a code already in the registry loads that product in place of whatever was
    // typed, and the form counts as unchanged.
    codigo(QStringLiteral("7890"));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p1");
    EXPECT_FALSE(FPagina->Ficha().FichaNova);
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_EQ(Aviso(), QStringLiteral("JÁ CADASTRADO: \"Arroz\" (R$ 10,00). Carreguei o "
                                      "cadastro: confira e salve se mudar algo."));

    // Editing A with B's code: the error, then Enter opens B; another key clears the jump.
    FPagina->Ficha().CampoCodigo->setFocus();
    // While editing p1, p2's code raises an error notice and sets the Enter jump, but the form
    // keeps p1 until Enter is pressed.
    Trocar(FPagina->Ficha().CampoCodigo, QStringLiteral("2001"));
    FPagina->Ficha().ProcurarCodigo();
    EXPECT_TRUE(FPagina->Ficha().AbrirEncontradoNoEnter);
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(Aviso(), QStringLiteral("JÁ CADASTRADO: \"Queijo\" (R$ 40,00). Pressione Enter "
                                      "para abrir esse produto."));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p1");
    QTest::keyClick(FPagina->Ficha().CampoCodigo, Qt::Key_Return);
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p2");
    EXPECT_EQ(Aviso(), QStringLiteral("Produto já cadastrado: aberto para editar."));
    // p1's code is offered again while p2 is open. A further key arms TimerCodigo, and the lookup
    // it leads to, run here directly, sees 78900 and clears the jump.
    Trocar(FPagina->Ficha().CampoCodigo, QStringLiteral("7890"));
    FPagina->Ficha().ProcurarCodigo();
    EXPECT_TRUE(FPagina->Ficha().AbrirEncontradoNoEnter);
    QTest::keyClick(FPagina->Ficha().CampoCodigo, Qt::Key_0);
    EXPECT_TRUE(FPagina->Ficha().TimerCodigo->isActive());
    FPagina->Ficha().ProcurarCodigo();
    EXPECT_FALSE(FPagina->Ficha().AbrirEncontradoNoEnter);

    // A new product: 10 digits or a letter are never sent; 13 digits are.
    FDescartar = true;
    // Discarding is allowed so that each NovoProduto can start over. Ten digits, or thirteen
    // characters with a letter, are reported as free and never reach the shared base.
    for (const char* c : {"1234567890", "789123456789X"}) {
        FPagina->NovoProduto();
        codigo(QString::fromLatin1(c));
        EXPECT_EQ(Aviso(), QStringLiteral("Código ainda sem cadastro: pode cadastrar."));
    }
    EXPECT_TRUE(pedidos.empty());
    FPagina->NovoProduto();
    codigo(QStringLiteral("7891234567895"));
    // Thirteen digits are sent. The empty daBase means not found, so the code is reported as free.
    EXPECT_EQ(pedidos, (std::vector<std::string>{"7891234567895"}));
    EXPECT_EQ(Aviso(), QStringLiteral("Código ainda sem cadastro: pode cadastrar."));
    // Offline: nothing sent.
    ModoSemInternet = true;
    // With ModoSemInternet set, the lookup asks nothing, so the count stays at 1.
    codigo(QStringLiteral("7891234567895"));
    EXPECT_EQ(pedidos.size(), 1u);
    ModoSemInternet = false;
    // Found in the base without a price.
    daBase.id = "p77";
    // A product from the shared base opens in the form and is added to the registry. Since it has
    // no price, the notice asks for one.
    daBase.nome = "Biscoito";
    daBase.codigo = "7891234567888";
    codigo(QStringLiteral("7891234567888"));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p77");
    EXPECT_EQ(DaLista("p77").nome, "Biscoito");
    EXPECT_EQ(Aviso(), QStringLiteral("ENCONTRADO: \"Biscoito\" (sem preço: digite o preço). "
                                      "Confira, ajuste e salve."));
}

TEST_F(FichaProduto, TheSharedBaseRequestAndThePriceEndingOption) {
    // ProcurarNaBaseGtin posts {"gtin":...} to the site. It succeeds only when ok is true and the
    // returned product has an id, so a product without an id, or ok false, gives false.
    Site->Responder("POST", "/api/pdv/gtin", 200,
                    R"({"ok":true,"produto":{"id":"b1","nome":"Café","preco":12.5}})");
    TProd p;
    ASSERT_TRUE(ProcurarNaBaseGtin("7891234567895", p));
    EXPECT_EQ(p.id, "b1");
    const auto reqs = Site->Requisicoes();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Corpo, R"({"gtin":"7891234567895"})");
    Site->Responder("POST", "/api/pdv/gtin", 200, R"({"ok":true,"produto":{"nome":"x"}})");
    EXPECT_FALSE(ProcurarNaBaseGtin("7891234567895", p));
    Site->Responder("POST", "/api/pdv/gtin", 200, R"({"ok":false})");
    EXPECT_FALSE(ProcurarNaBaseGtin("7891234567895", p));

    // The ending-in-9 option is read from the session company's row in empresas. An empty array
    // turns it off.
    Api->Responder("GET", "/rest/v1/empresas", 200, R"([{"preco_terminar_9":true}])");
    FPagina->CarregarPrecoTerminar9();
    EXPECT_TRUE(FPagina->Ficha().PrecoTerminar9);
    const auto apis = Api->Requisicoes();
    ASSERT_FALSE(apis.empty());
    EXPECT_EQ(apis.back().Caminho, "/rest/v1/empresas?select=preco_terminar_9&id=eq.emp-1");
    Api->Responder("GET", "/rest/v1/empresas", 200, "[]");
    FPagina->CarregarPrecoTerminar9();
    EXPECT_FALSE(FPagina->Ficha().PrecoTerminar9);
}

TEST(RotinasFicha, TheAddOnGroupsOptionComesFromTheCommandLine) {
    // Only the exact switch "--complementos" counts, in any letter case. A value after "=", a
    // missing dash prefix or a longer switch does not count.
    EXPECT_TRUE(TemOpcaoComplementos({"--demo", "--COMPLEMENTOS"}));
    // The demo scene's switch is the start-up plan's to read; it comes down in AjustesDemo.
    EXPECT_FALSE(TemOpcaoComplementos({"--Demo-Ficha-Complementos"}));
    EXPECT_FALSE(TemOpcaoComplementos({"--complementos=1", "complementos", "--demo"}));
    EXPECT_FALSE(TemOpcaoComplementos(std::vector<std::string>{}));
}

TEST_F(FichaProduto, SecondaryButtonsFollowTheProductTheRightsAndTheOption) {
    Mostrar();
    struct TCaso {
        const char* Nome;
        bool Nova;
        const char* Id;
        bool Aguardando;
        const char* Papel;
        bool Complementos;
        // Aprovar, Linha do tempo, Fiscal, Duplicar, Lixeira, Complementos, extras timer
        std::vector<bool> Visiveis;
    };
    // In these rows, a new product shows none of the buttons. Aprovar appears for existing
    // products awaiting approval. Timeline, Fiscal and the extras timer need an existing product
    // with an id. Duplicar and Lixeira also need the dono or gerente role, and the add-on button
    // needs the option on.
    const std::vector<TCaso> casos = {
        {"new product", true, "", false, "dono", true, {0, 0, 0, 0, 0, 0, 0}},
        {"new product with an id", true, "p5", true, "dono", true, {0, 0, 0, 0, 0, 0, 0}},
        {"existing without id", false, "", true, "dono", true, {1, 0, 0, 0, 0, 0, 0}},
        {"stored, owner", false, "p5", false, "dono", false, {0, 1, 1, 1, 1, 0, 1}},
        {"awaiting approval", false, "p5", true, "gerente", false, {1, 1, 1, 1, 1, 0, 1}},
        {"salesperson", false, "p5", false, "Vendedor", false, {0, 1, 1, 0, 0, 0, 1}},
        {"add-on groups on", false, "p5", false, "vendedor", true, {0, 1, 1, 0, 0, 1, 1}},
        {"no role", false, "p5", false, "", true, {0, 1, 1, 0, 0, 1, 1}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const std::string papel = caso.Papel;
        // The role is changed per case, and "Vendedor" with a capital also shows that role's
        // reduced set.
        AlterarSessao([&](TSessao& s) { s.PapelUsuario = papel; });
        // The option lambda captures the case by reference, which holds only while the loop's
        // iteration is running.
        FPagina->Ficha().TemComplementos = [&] { return caso.Complementos; };
        TProd p;
        p.id = caso.Id;
        p.nome = "Bolo";
        p.preco = 5;
        p.aguardando_aprovacao = caso.Aguardando;
        FPagina->AbrirFichaProduto(p, caso.Nova);
        FPagina->MostrarFichaProduto();
        const std::vector<bool> vistos = {
            !FPagina->Ficha().BotaoAprovar->isHidden(),
            !FPagina->Ficha().BotaoLinhaDoTempo->isHidden(),
            !FPagina->Ficha().BotaoFiscal->isHidden(),
            !FPagina->Ficha().BotaoDuplicar->isHidden(),
            !FPagina->Ficha().BotaoLixeira->isHidden(),
            !FPagina->Ficha().BotaoComplementos->isHidden(),
            FPagina->Ficha().TimerFicha->isActive(),
        };
        EXPECT_EQ(vistos, caso.Visiveis);
        // The delete button and the add-on panel start hidden after every load.
        EXPECT_TRUE(FPagina->Ficha().BotaoExcluir->isHidden());
        EXPECT_TRUE(FPagina->Ficha().PainelComplementos->isHidden());
    }
    // The extras wait 200 ms once, and a load starts the wait again.
    EXPECT_EQ(FPagina->Ficha().TimerFicha->interval(), 200);
    EXPECT_TRUE(FPagina->Ficha().TimerFicha->isSingleShot());
}

TEST_F(FichaProduto, AutomaticScaleModeRebuildsTheFileOnlineAndReportsAFailure) {
    Copia(kLista);
    Mostrar();
    // The company row turns on automatic scale mode. The empty product list keeps the load from
    // needing more data.
    Api->Responder("GET", "/rest/v1/empresas", 200, R"([{"balanca_auto":true}])");
    Api->Responder("GET", "/rest/v1/produtos", 200, "[]");
    bool automatico = false;
    std::string envio, erro;
    int aguardando = 0;
    ASSERT_TRUE(CarregarEstadoBalanca(automatico, envio, aguardando, erro)) << erro;
    ASSERT_TRUE(BalancaAutomatica());

    // In automatic mode, an online save of a scale product rebuilds the file. It holds the single
    // scale product, with its name in capitals.
    FPagina->AbrirFichaProduto(DaLista("p2"), false);
    FPagina->MostrarFichaProduto();
    Trocar(FPagina->Ficha().CampoNome, QStringLiteral("Queijo minas"));
    FPagina->SalvarFichaProduto();
    EXPECT_EQ(Aviso(), QStringLiteral("\"Queijo minas\" salvo e o arquivo da balança foi "
                                      "atualizado (1 produto(s))."));
    EXPECT_FALSE(AvisoErro());
    const QStringList arquivos =
        QDir(QString::fromStdString(PastaDados() + "balanca/")).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_NE(
        LerArquivoTexto(PastaDados() + "balanca/" + arquivos[0].toStdString()).find("QUEIJO MINAS"),
        std::string::npos);

    // A product that never went to the scale leaves the file alone, even in automatic mode.
    FPagina->AbrirFichaProduto(DaLista("p1"), false);
    FPagina->MostrarFichaProduto();
    Trocar(FPagina->Ficha().CampoNome, QStringLiteral("Arroz tipo 1"));
    FPagina->SalvarFichaProduto();
    EXPECT_EQ(Aviso(), QStringLiteral("Salvo: Arroz tipo 1"));

    // The scale folder cannot be made: still saved, and the notice says what failed.
    ASSERT_TRUE(GravarArquivoAtomico(PastaDados() + "ocupado", "x"));
    // A plain file named "ocupado" sits where the scale folder's parent should be, so the folder
    // cannot be created.
    DefinirPastaBalanca(PastaDados() + "ocupado/balanca/");
    FPagina->AbrirFichaProduto(DaLista("p2"), false);
    FPagina->MostrarFichaProduto();
    Trocar(FPagina->Ficha().CampoNome, QStringLiteral("Queijo prato"));
    // The product is still saved. The notice adds the scale failure's reason after the prefix and
    // is flagged as an error.
    FPagina->SalvarFichaProduto();
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("\"Queijo prato\" salvo. Arquivo da balança: ")))
        << Aviso().toStdString();
    EXPECT_GT(Aviso().size(),
              QStringLiteral("\"Queijo prato\" salvo. Arquivo da balança: ").size());
    EXPECT_TRUE(AvisoErro());
    EXPECT_EQ(DaLista("p2").nome, "Queijo prato");
}

// The body the queue holds for a product, as it will be sent.
std::string CorpoNaFila(const std::string& id) {
    // An unreadable queue, or one that is not a list, gives "(no queue)". When an id appears more
    // than once, the last entry's body wins, because the loop keeps overwriting.
    TDocumentoJson doc;
    if (!doc.Analisar(LerArquivoTexto(CaminhoFila())) || !doc.EhLista()) return "(no queue)";
    std::string corpo = "(not queued)";
    for (TElementoJson el : TListaElementosJson(doc.Raiz()))
        if (LerTextoJson(el, "id") == id) corpo = LerTextoJson(el, "corpo");
    return corpo;
}

TEST_F(FichaProduto, QueuedBodiesCarryPromotionAndExpiryAsTheFormLeftThem) {
    Copia(kLista);
    Mostrar();
    // Offline, so that every change stays in the queue file to be read back.
    ModoSemInternet = true;
    SemConexao = true;
    struct TCaso {
        const char* Nome;
        const char* Id;
        double PrecoOriginal;  // as loaded
        const char* Validade;  // as loaded
        std::function<void(TPaginaProdutos&)> Editar;
        std::vector<std::string> Tem, NaoTem;
    };
    // trocar builds an edit step that retypes one field, given as a pointer to the form's member.
    auto trocar = [](QLineEdit* TFichaProduto::*campo, const char* texto) {
        return [campo, texto](TPaginaProdutos& f) {
            Trocar(f.Ficha().*campo, QString::fromUtf8(texto));
        };
    };
    // Bodies sent unread carry neither field. A known empty promotion sends null. A typed
    // promotion moves the price field's 10 into preco_original and sends 8,50 as the price, and an
    // emptied expiry sends null.
    const std::vector<TCaso> casos = {
        {"never read: nothing sent",
         "p1",
         -1,
         "?",
         trocar(&TFichaProduto::CampoNome, "Arroz"),
         {R"("nome":"Arroz")"},
         {"preco_original", "validade"}},
        {"no promotion, expiry kept",
         "p1",
         0,
         "2027-03-01",
         trocar(&TFichaProduto::CampoNome, "Arroz"),
         {R"("preco_original":null)", R"("validade":"2027-03-01")"},
         {}},
        {"promotion typed, expiry emptied",
         "p1",
         0,
         "2027-03-01",
         [](TPaginaProdutos& f) {
             Trocar(f.Ficha().CampoPromocional, QStringLiteral("850"));
             Trocar(f.Ficha().CampoValidade, QString());
         },
         {R"("preco":8.5)", R"("preco_original":10)", R"("validade":null)"},
         {}},
        {"promotion ended, expiry typed",
         "p2",
         50,
         "",
         [](TPaginaProdutos& f) {
             f.Ficha().LimparPromocao();
             Trocar(f.Ficha().CampoValidade, QStringLiteral("25122026"));
         },
         {R"("preco_original":null)", R"("validade":"2026-12-25")", R"("preco":50)"},
         {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TProd p = DaLista(caso.Id);
        p.preco_original = caso.PrecoOriginal;
        // With a promotion loaded, the current price is set to 40, so the price field shows 50.
        // Ending the promotion then sends 50 as the price.
        if (caso.PrecoOriginal > 0) p.preco = 40;
        p.validade = caso.Validade;
        FPagina->AbrirFichaProduto(p, false);
        FPagina->MostrarFichaProduto();
        caso.Editar(*FPagina);
        FPagina->SalvarFichaProduto();
        // A closed drawer means the save went through. Otherwise the notice is printed to explain
        // why.
        ASSERT_FALSE(FPagina->GavetaFicha->EstaAberto()) << Aviso().toStdString();
        const std::string corpo = CorpoNaFila(caso.Id);
        for (const std::string& t : caso.Tem)
            EXPECT_NE(corpo.find(t), std::string::npos) << t << " in " << corpo;
        for (const std::string& t : caso.NaoTem)
            EXPECT_EQ(corpo.find(t), std::string::npos) << t << " in " << corpo;
    }
}

TEST_F(FichaProduto, EscAndTheDrawersCloseButtonAskBeforeLeavingChanges) {
    Mostrar();
    FPagina->NovoProduto();
    Digitar(FPagina->Ficha().CampoNome, QStringLiteral("Bolo"));
    ASSERT_TRUE(FPagina->FichaAlterada);

    // The window's Esc closes the form's sheet; "Continuar editando" keeps it open and still
    // ends the Esc chain.
    FDescartar = false;
    // FecharFolha reports the Esc as handled even when the user keeps editing, so the drawer stays
    // open and no further Esc step runs.
    EXPECT_TRUE(FPagina->FecharFolha(fpFicha));
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    // The drawer's close button asks the same question, which makes two questions recorded so far.
    QTest::mouseClick(FPagina->GavetaFicha->BotaoFechar, Qt::LeftButton);
    EXPECT_TRUE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(FPagina->Ficha().CampoNome->text(), QStringLiteral("Bolo"));
    EXPECT_EQ(FPerguntas.size(), 2u);

    // "Descartar" closes it and forgets the changes: not asked again.
    FDescartar = true;
    // Answering discard closes the drawer, clears the changed flag and records the third question.
    QTest::mouseClick(FPagina->GavetaFicha->BotaoFechar, Qt::LeftButton);
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_EQ(FPerguntas.size(), 3u);
    FPagina->NovoProduto();
    // With nothing changed, neither a new form nor an Esc asks again, and the Esc closes the
    // drawer.
    EXPECT_EQ(FPerguntas.size(), 3u);
    EXPECT_TRUE(FPagina->FecharFolha(fpFicha));
    EXPECT_FALSE(FPagina->GavetaFicha->EstaAberto());
    EXPECT_EQ(FPerguntas.size(), 3u);
}

TEST_F(FichaProduto, TheOfferedProductNoticeShowsWithoutAWindowOnScreen) {
    // The page was never shown: the lookup still reads the open drawer and tells in its strip.
    Copia(kLista);
    // The page was never shown, yet loading the form, the code lookup and the strip all work on
    // the open drawer.
    FPagina->AbrirFichaProduto(DaLista("p1"), false);
    FPagina->MostrarFichaProduto();
    FPagina->Ficha().CampoCodigo->setText(QStringLiteral("2001"));
    FPagina->Ficha().ProcurarCodigo();
    EXPECT_TRUE(FPagina->Ficha().AbrirEncontradoNoEnter);
    EXPECT_FALSE(FPagina->Ficha().FaixaAviso->isHidden());
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->text(),
              QStringLiteral("JÁ CADASTRADO: \"Queijo\" (R$ 40,00). Pressione Enter para abrir "
                             "esse produto."));
    EXPECT_EQ(FPagina->Ficha().IconeFaixaAviso->text(), QStringLiteral("!"));
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p1");
    EXPECT_FALSE(FPagina->FichaAlterada);
    // Enter in the code field opens the offered product.
    EXPECT_TRUE(FPagina->Ficha().AoTeclarCampoFicha(FPagina->Ficha().CampoCodigo, Qt::Key_Return));
    // AoTeclarCampoFicha reports Return in the code field as handled. It opens the offered p2 and
    // replaces the strip's text.
    EXPECT_EQ(FPagina->Ficha().ProdutoFicha.id, "p2");
    EXPECT_EQ(FPagina->Ficha().TextoFaixaAviso->text(),
              QStringLiteral("Produto já cadastrado: aberto para editar."));
}

}  // namespace teste_ufichaproduto
