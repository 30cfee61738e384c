// The demo showcase: each scene opens its page, sheet or dialog, and hands the page its own
// scene through the page protocol.

#include "ambiente.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/uinicializacao.h"
#include "food/ucomplementos.h"
#include "modo_demo_teste.h"
#include "products/uavisoflutuante.h"
#include "products/ubuscaprodutos.h"
#include "products/ufichaproduto.h"
#include "products/ufiscalprod.h"
#include "products/ulinhaprod.h"
#include "products/upaginaprodutos.h"
#include "shell/uinicio.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ucombo.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace teste_principal_demo {

using namespace ov;

using TRegistro = std::vector<std::string>;

// A page that writes down the scenes and the Food state it is handed (the latter through the
// hook the Food row offers, which the test fills for this page).
class TPaginaCenas : public TPagina {
public:
    // Indice is the factory's page index, so each line in Registro names the page that wrote it.
    TPaginaCenas(int indice, TRegistro& registro, QWidget* pai)
        : TPagina(pai), Indice(indice), Registro(registro) {}
    int Indice;
    TRegistro& Registro;
    void MostrarCenaDemo(int cena) override {
        // Writes "<index>:cena <n>"; page 3 handed scene 183 writes "3:cena 183".
        Registro.push_back(std::to_string(Indice) + ":cena " + std::to_string(cena));
    }
    // Reached only through the Food hook that Criar installs, never through the page protocol.
    void DefinirEstadoFood(bool conectado, bool podeEditar, int autorizado) {
        Registro.push_back(std::to_string(Indice) + ":food " + std::to_string(conectado) +
                           std::to_string(podeEditar) + " " + std::to_string(autorizado));
    }
};

// The product page, with its scene and button refreshes recorded under the fixed index 0 instead
// of run.
class TProdutosCenas : public TPaginaProdutos {
public:
    TProdutosCenas(TRegistro& registro, QWidget* pai) : TPaginaProdutos(pai), Registro(registro) {}
    TRegistro& Registro;
    void MostrarCenaDemo(int cena) override {
        Registro.push_back("0:cena " + std::to_string(cena));
    }
    // Counted by the product-sheet test: across its six scenes each refresh must happen once.
    void AtualizarBotaoVencimento() override { Registro.push_back("0:vencimento"); }
    void AtualizarBotaoSemNcm() override { Registro.push_back("0:semncm"); }
};

// Fixture with a fake page factory: every page records into Registro, so the tests check what the
// window hands each page without running the pages.
class PrincipalDemo : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        // Demo mode, owner role and the demo company name are set before Criar builds the window,
        // which reads them as it starts.
        DefinirModoDemo(true);
        DefinirPapelUsuario("dono");
        DefinirEmpresaNome(kEmpresaNomeDemo);
        // Cleared in SetUp and TearDown alike, so a notice forced by the scene-119 test never
        // reaches another test.
        AlterarAjustesDemo([](TAjustesDemo& a) { a.AvisoFicha.reset(); });
    }
    void TearDown() override {
        Janela.reset();
        AlterarAjustesDemo([](TAjustesDemo& a) { a.AvisoFicha.reset(); });
        DefinirModoDemo(false);
        DefinirPapelUsuario("");
        DefinirEmpresaNome("");
        TTesteComAplicacao::TearDown();
    }

    TFormPrincipal& Criar() {
        // The services argument is ignored; pgProdutos gets the recording product page and every
        // other index a TPaginaCenas.
        auto fabrica = [this](int indice, QWidget* pai, const TServicosPagina&) -> TPagina* {
            if (indice == pgProdutos) return new TProdutosCenas(Registro, pai);
            return new TPaginaCenas(indice, Registro, pai);
        };
        Janela = std::make_unique<TFormPrincipal>(fabrica, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 728));
        TFormPrincipal& j = *Janela;
        // Stopped so that no periodic work fires in the middle of a scene and its checks.
        for (QTimer* t : {j.TimerStatus(), j.TimerOcioso(), j.TimerMenuOpcional()})
            t->stop();
        // As a demo switch enters: on the product page, no service started.
        j.DefinirEscolhas({pgProdutos, true, false, false});
        // The factory builds a TPaginaCenas for every index but pgProdutos, so this cast holds for
        // the Food slot.
        auto* food = static_cast<TPaginaCenas*>(j.PaginaProtocolo(pgIfood));
        // The hook gets four arguments; the second bool is dropped, so the record keeps
        // connection, edit right and autorizado.
        j.Ganchos(pgIfood).DefinirEstadoFood = [food](bool conectado, bool, bool podeEditar,
                                                      int autorizado) {
            food->DefinirEstadoFood(conectado, podeEditar, autorizado);
        };
        // The text and fields requests of the scenes become Registro lines that the tests compare
        // whole.
        j.PedirTextoDemo = [this](const QString& titulo, const QString& rotulo) {
            Registro.push_back(("texto " + titulo + "|" + rotulo).toStdString());
        };
        j.PedirCamposDemo = [this](const QString& titulo, const QString& ok,
                                   const std::vector<QString>& rotulos,
                                   const std::vector<bool>& senhas) {
            QString linha = "campos " + titulo + "|" + ok;
            // A label is followed by "*" when its field is a password: labels {"A","B"} with
            // senhas {false,true} give "campos T|OK|A|B*".
            for (size_t i = 0; i < rotulos.size(); ++i)
                linha += "|" + rotulos[i] + (senhas[i] ? "*" : "");
            Registro.push_back(linha.toStdString());
        };
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        // Entering runs after the window is exposed; the minute timer is checked for null because
        // it may not exist.
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        // Whatever entering recorded is dropped, so each test sees only what its own scenes write.
        Registro.clear();
        return j;
    }

    std::unique_ptr<TFormPrincipal> Janela;
    TRegistro Registro;
};

// The window may renumber a scene for its page: 99 reaches page 10 as scene 1, while 183 reaches
// page 3 unchanged.
TEST_F(PrincipalDemo, PageScenesOpenTheirPageAndHandItItsOwnScene) {
    struct TCaso {
        int cena;
        int pagina;
        // An empty call means that no line recorded for the scene may hold ":cena"; other lines,
        // such as a Food state, are allowed.
        const char* chamada;  // the page's scene call, "" for none
        int itemMostrado;     // a side-menu entry the scene shows, -1 none
    };
    const TCaso casos[] = {
        {183, pgVendas, "3:cena 183", -1},
        {161, pgInicio, "", -1},
        {99, pgOrcamentos, "10:cena 1", -1},
        {100, pgOrcamentos, "10:cena 2", -1},
        {101, pgOrcamentos, "", -1},
        {96, pgRadar, "", 11},
        {97, pgRadar, "9:cena 1", 11},
        {89, pgRadar, "9:cena 3", 11},
        {95, pgFinanceiro, "8:cena 3", -1},
        {90, pgConsolidado, "7:cena 3", 12},
        {92, pgConsolidado, "7:cena 2", 12},
        {141, pgListaCompra, "15:cena 141", -1},
        {130, pgCurvaAbc, "14:cena 130", -1},
        {132, pgEstat, "13:cena 132", -1},
        {88, pgCaixa, "4:cena 88", -1},
        {155, pgIfood, "12:cena 8", 14},
        {151, pgIfood, "12:cena 6", 14},
        {156, pgIfood, "12:cena 11", 14},
        {112, pgIfood, "12:cena 3", 14},
        {107, pgReservas, "", 13},
        {44, pgCaixa, "4:cena 44", -1},
        {58, pgCaderneta, "5:cena 3", -1},
        {60, pgCaderneta, "5:cena 60", -1},
        {33, pgVendas, "3:cena 33", -1},
        {12, pgClientes, "1:cena 12", -1},
        {222, pgFuncionarios, "2:cena 222", -1},
        {3, pgVendas, "3:cena 3", -1},
        {5, pgCaderneta, "5:cena 5", -1},
        {1, pgClientes, "1:cena 1", -1},
        {11, pgClientes, "", -1},
        {2, pgFuncionarios, "2:cena 2", -1},
        {22, pgFuncionarios, "", -1},
        {23, pgFuncionarios, "2:cena 23", -1},
        {4, pgCaixa, "4:cena 4", -1},
        {171, pgConfigurar, "6:cena 30", -1},
        {172, pgConfigurar, "6:cena 50", -1},
        {6, pgConfigurar, "", -1},
        {55, pgCaderneta, "", -1},
        {56, pgCaderneta, "5:cena 1", -1},
        {57, pgCaderneta, "5:cena 2", -1},
        {59, pgCaderneta, "5:cena 4", -1},
        {91, pgConsolidado, "7:cena 1", 12},
        {93, pgFinanceiro, "8:cena 1", -1},
        {94, pgFinanceiro, "8:cena 2", -1},
        {98, pgRadar, "9:cena 2", 11},
        {109, pgIfood, "", 14},
        {110, pgIfood, "12:cena 1", 14},
        {111, pgIfood, "12:cena 2", 14},
        {113, pgIfood, "12:cena 4", 14},
        {150, pgIfood, "12:cena 5", 14},
        {152, pgIfood, "12:cena 7", 14},
        {140, pgListaCompra, "", -1},
        {142, pgListaCompra, "15:cena 142", -1},
    };
    // All cases run on one window, so each scene starts from the page and state the previous one
    // left.
    TFormPrincipal& j = Criar();
    for (const TCaso& c : casos) {
        Registro.clear();
        j.ExecutarDemonstracao(c.cena);
        EXPECT_EQ(j.PaginaAtual(), c.pagina) << c.cena;
        const std::string chamada = c.chamada;
        if (chamada.empty()) {
            for (const std::string& r : Registro)
                EXPECT_EQ(r.find(":cena"), std::string::npos) << c.cena << " " << r;
        } else {
            ASSERT_FALSE(Registro.empty()) << c.cena;
            // Only the last line is compared, because a scene may record other lines, such as a
            // Food state, before its page's scene.
            EXPECT_EQ(Registro.back(), chamada) << c.cena;
        }
        // A menu entry that a scene needs must not be hidden after it runs.
        if (c.itemMostrado >= 0) {
            EXPECT_FALSE(j.Menu()->EstaOculto(c.itemMostrado)) << c.cena;
        }
    }
}

TEST_F(PrincipalDemo, FoodScenesTellTheFoodPageTheConnection) {
    TFormPrincipal& j = Criar();
    j.ExecutarDemonstracao(153);
    // Food page 12 with conectado false, podeEditar true and autorizado -1 writes "12:food " then
    // "0", "1", a space and "-1".
    EXPECT_EQ(Registro, (TRegistro{"12:food 01 -1"}));
    Registro.clear();
    j.ExecutarDemonstracao(154);
    EXPECT_EQ(Registro, (TRegistro{"12:food 11 0"}));
    Registro.clear();
    j.ExecutarDemonstracao(114);
    EXPECT_EQ(j.PaginaAtual(), pgIfood);
    // Scene 114 stays on the Food page yet opens the Food table sheet of the product page.
    EXPECT_TRUE(j.PaginaProdutos()->FolhaAberta(fpTabelaFood));
    ASSERT_FALSE(Registro.empty());
    // The Food state is recorded first and the product page's scene last; only that order is
    // checked.
    EXPECT_EQ(Registro.front().substr(0, 8), "12:food ");
    EXPECT_EQ(Registro.back(), "0:cena 114");
}

TEST_F(PrincipalDemo, ProductSheetsAndDialogsOfTheProductScenes) {
    TFormPrincipal& j = Criar();
    TPaginaProdutos* p = j.PaginaProdutos();
    struct TCaso {
        int cena;
        int folha;
    };
    // Each sheet is closed after its check, so the next scene starts with none open.
    for (const TCaso& c : {TCaso{78, fpEstoque}, TCaso{77, fpEtiquetas}, TCaso{81, fpEntrada},
                           TCaso{80, fpImportar}, TCaso{105, fpVencimento}, TCaso{106, fpNcm}}) {
        j.ExecutarDemonstracao(c.cena);
        EXPECT_EQ(j.PaginaAtual(), pgProdutos) << c.cena;
        EXPECT_TRUE(p->FolhaAberta(c.folha)) << c.cena;
        p->FecharFolha(c.folha);
    }
    // Across the six scenes above, each button refresh is recorded exactly once.
    EXPECT_EQ(std::count(Registro.begin(), Registro.end(), "0:vencimento"), 1);
    EXPECT_EQ(std::count(Registro.begin(), Registro.end(), "0:semncm"), 1);

    // The form scenes are the product page's own: the window opens no sheet for them (what the
    // page opens is below, in the real window).
    for (int cena : {102, 103, 104, 79, 117}) {
        // Each form scene must record only its own scene on the product page, with the form sheet
        // still closed.
        Registro.clear();
        j.ExecutarDemonstracao(cena);
        EXPECT_EQ(j.PaginaAtual(), pgProdutos) << cena;
        EXPECT_EQ(Registro, (TRegistro{"0:cena " + std::to_string(cena)})) << cena;
        EXPECT_FALSE(p->FolhaAberta(fpFicha)) << cena;
    }

    // The categories switch and the fields-dialog switch open different screens.
    Registro.clear();
    // The categories scene goes to the product page as its own scene, with no dialog request.
    j.ExecutarDemonstracao(kCenaCategorias);
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    EXPECT_EQ(Registro, (TRegistro{"0:cena " + std::to_string(kCenaCategorias)}));
    Registro.clear();
    // Scene 121 moves to the configuration page and asks for three fields, the second marked as a
    // password.
    j.ExecutarDemonstracao(121);
    EXPECT_EQ(j.PaginaAtual(), pgConfigurar);
    EXPECT_EQ(Registro,
              (TRegistro{"campos Pix Santander|Guardar|Client ID do aplicativo no Santander|"
                         "Client Secret*|Chave Pix da conta que recebe"}));
    Registro.clear();
    // Scene 120 stays on the product page and asks for a single text.
    j.ExecutarDemonstracao(120);
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    EXPECT_EQ(Registro, (TRegistro{"texto Nova categoria|Nome da categoria"}));

    // 108: the update pop-up for a sample version, over the product page.
    j.ExecutarDemonstracao(108);
    EXPECT_TRUE(j.PopAtualiza()->isVisible());
    // The release after the one running, as the footer shows it.
    const QString rodando = ObterVersao();
    // The next patch after the running version: "1.4.9" gives "1.4" plus "." plus 10, so "1.4.10".
    EXPECT_EQ(j.PopAtualiza()->Versao(),
              rodando.section(QLatin1Char('.'), 0, 1) + QLatin1Char('.') +
                  QString::number(rodando.section(QLatin1Char('.'), 2).toInt() + 1));
}

TEST_F(PrincipalDemo, Scene119ShowsTheAskedNoticeForAMinute) {
    TFormPrincipal& j = Criar();
    struct TCaso {
        const char* valor;
        const char* texto;
        bool erro;
    };
    const TCaso casos[] = {
        {"erro", "Não consegui salvar: sem internet. Tente de novo.", true},
        {"Tudo certo", "Tudo certo", false},
    };
    for (const TCaso& c : casos) {
        // "erro" must show a fixed error text; any other value is shown as it is and is not an
        // error.
        AlterarAjustesDemo([&](TAjustesDemo& a) { a.AvisoFicha = c.valor; });
        Registro.clear();
        j.ExecutarDemonstracao(119);
        // The page's scene is recorded before the notice is checked.
        EXPECT_EQ(Registro.front(), "0:cena 119");
        TAvisoTela* aviso = j.PaginaProdutos()->Aviso();
        EXPECT_EQ(aviso->Texto(), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(aviso->Erro(), c.erro) << c.valor;
        // 60000 ms is the minute in the test's name, the same for both cases.
        EXPECT_EQ(aviso->Prazo(), 60000) << c.valor;
    }
    // The NCM's error is the form's own: an NCM one digit short in its field, the error in the
    // form's strip, not the list's pill.
    AlterarAjustesDemo([](TAjustesDemo& a) { a.AvisoFicha = std::string("ncm"); });
    // The pill is cleared first, so its hidden state afterwards comes from the scene.
    j.PaginaProdutos()->AvisoFlutuante()->MostrarPilula(QString(), false);
    // The page's own scene (recorded here, not played) opens the form of a valid product.
    {
        TProd produto;
        produto.codigo = "2010";
        produto.nome = "Pão francês";
        produto.preco = 16.9;
        produto.ncm = "19059090";
        // A valid product with an eight-digit NCM, so a seven-character field after the scene can
        // only come from it.
        j.PaginaProdutos()->Ficha().CarregarFicha(produto, false);
    }
    j.PaginaProdutos()->GavetaFicha->Abrir(QStringLiteral("Editar produto"));
    j.ExecutarDemonstracao(119);
    TFichaProduto& ficha = j.PaginaProdutos()->Ficha();
    EXPECT_EQ(ficha.CampoNcm->text().size(), 7);
    EXPECT_FALSE(ficha.FaixaAviso->isHidden());
    EXPECT_EQ(ficha.TextoFaixaAviso->text(),
              QStringLiteral("O NCM tem 8 números (ou deixe em branco)."));
    EXPECT_TRUE(j.PaginaProdutos()->AvisoFlutuante()->isHidden());
    // Without the variable no notice is forced.
    AlterarAjustesDemo([](TAjustesDemo& a) { a.AvisoFicha.reset(); });
    // The notice is cleared first, so empty text afterwards means scene 118 forced nothing.
    j.PaginaProdutos()->MostrarAviso(QString(), false);
    j.ExecutarDemonstracao(118);
    EXPECT_TRUE(j.PaginaProdutos()->Aviso()->Texto().isEmpty());
}

TEST_F(PrincipalDemo, Scene162IsAFixedSmallScreenStartPage) {
    TFormPrincipal& j = Criar();
    j.ExecutarDemonstracao(162);
    EXPECT_EQ(j.PaginaAtual(), pgInicio);
    EXPECT_TRUE(j.Menu()->isHidden());
    // The height check below pins this to 492, which holds only when kAlturaTopo is 56.
    const QRect esperado(0, kAlturaTopo, 1024, 600 - kAlturaTopo - 52);
    EXPECT_EQ(j.PaginaInicio()->geometry(), esperado);
    EXPECT_EQ(esperado.height(), 492);
    // After the resize the start page keeps the same rectangle, so its size does not follow the
    // window.
    j.resize(1300, 700);
    EXPECT_EQ(j.PaginaInicio()->geometry(), esperado);
}

TEST_F(PrincipalDemo, TheCategoryListOpensUnderItsComboInAnEmptyForm) {
    TFormPrincipal& j = Criar();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);  // the demo enters on the product page
    EXPECT_TRUE(j.PaginaProdutos()->isVisible());
    TComboModerno* combo = j.PaginaProdutos()->ComboCategoria;
    // Index 0 is "Sem categoria", so the first real category is at index 1.
    combo->Items.Assign(
        {QStringLiteral("Sem categoria"), QStringLiteral("Bebidas"), QStringLiteral("Padaria")});
    // Opens the form sheet empty and the category list under its combo.
    j.DemoAbrirListaCategorias();
    EXPECT_TRUE(j.PaginaProdutos()->FolhaAberta(fpFicha));
    // "Bebidas", the first entry after "Sem categoria".
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(combo->ListaAberta());
    // The open list is closed before the window is released in teardown.
    combo->FecharLista();
}

// The form scenes in the real window on the demo fixtures.
class CenasDaFicha : public ov::teste::TTesteModoDemo {
protected:
    // No fake factory here: the real pages run on the demo fixtures.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ov::teste::GarantirAplicacao();
    }
    void TearDown() override {
        Janela.reset();
        TTesteModoDemo::TearDown();
    }

    // A fresh window as a demo switch enters it: on the product page, its list filled.
    TFormPrincipal& Criar() {
        // Each call drops the previous window first, so every case gets a fresh one.
        Janela.reset();
        // Unlike the other fixtures, both rectangles here are 1366 by 768.
        Janela = std::make_unique<TFormPrincipal>(TFabricaPaginas{}, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 768));
        TFormPrincipal& j = *Janela;
        j.DefinirEscolhas({pgProdutos, true, false, false});
        for (QTimer* t : {j.TimerStatus(), j.TimerOcioso(), j.TimerMenuOpcional()})
            t->stop();
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        return j;
    }

    std::unique_ptr<TFormPrincipal> Janela;
};

// The scene numbers match the product page's own; what is checked is what the real page opens.
TEST_F(CenasDaFicha, EachFormSceneOpensItsProductAndWhatItNames) {
    struct TCaso {
        int cena;
        int linha;          // the product's row in the list, from 0
        bool venceEm3Dias;  // its expiry set to the server's today + 3
        bool linhaDoTempo;  // the timeline open over the form
        bool fiscal;        // the fiscal panel open over the form
        bool complementos;  // the add-on groups open over the form
    };
    const TCaso casos[] = {
        {102, 2, true, false, false, false},  {103, 2, true, true, false, false},
        {104, 2, true, false, true, false},   {79, 3, false, false, false, false},
        {117, 4, false, false, false, false}, {118, 4, false, false, false, true},
        {0, 2, false, false, false, false},  // the page's own scene: its 3rd row selected
    };
    // Taken from the server's day: a day D gives D plus 3, stored as yyyy-MM-dd and shown as
    // dd/MM/yyyy.
    const QDate vence = ParaQDate(ObterHojeServidor()).addDays(3);
    for (const TCaso& c : casos) {
        // A fresh window for each case, so panels and sheets opened by one scene never reach the
        // next.
        TFormPrincipal& j = Criar();
        TPaginaProdutos* p = j.PaginaProdutos();
        // Rows up to index 4 are used, so the sample list needs at least five.
        ASSERT_GE(p->Busca().ResultadosBusca.size(), 5u) << "the demo list has a sample";
        // Copied before the scene runs, so id and expiry are compared against what the row held
        // beforehand.
        const TProd antes = p->Busca().ResultadosBusca[static_cast<size_t>(c.linha)];
        j.ExecutarDemonstracao(c.cena);
        EXPECT_EQ(j.PaginaAtual(), pgProdutos) << c.cena;
        EXPECT_TRUE(p->FolhaAberta(fpFicha)) << c.cena;
        EXPECT_EQ(p->ListaProdutos->ItemIndex(), c.linha) << c.cena;
        const TFichaProduto& f = p->Ficha();
        EXPECT_FALSE(f.FichaNova) << c.cena;
        EXPECT_EQ(f.ProdutoFicha.id, antes.id) << c.cena;
        // The expiry is written in three places, the form's product, the list row and the field,
        // which must agree.
        if (c.venceEm3Dias) {
            EXPECT_EQ(f.ProdutoFicha.validade, vence.toString(u"yyyy-MM-dd").toStdString())
                << c.cena;
            EXPECT_EQ(p->Busca().ResultadosBusca[static_cast<size_t>(c.linha)].validade,
                      f.ProdutoFicha.validade)
                << c.cena;
            EXPECT_EQ(f.CampoValidade->text(), vence.toString(u"dd/MM/yyyy")) << c.cena;
        } else {
            // Only the expiry scenes touch the expiry.
            EXPECT_EQ(f.ProdutoFicha.validade, antes.validade) << c.cena;
        }
        EXPECT_EQ(f.PainelLinhaProd->isVisible(), c.linhaDoTempo) << c.cena;
        EXPECT_EQ(f.PainelFiscalProd->isVisible(), c.fiscal) << c.cena;
        EXPECT_EQ(f.PainelComplementos->isVisible(), c.complementos) << c.cena;
        // The approval scene opens the product waiting for approval.
        if (c.cena == 79) {
            EXPECT_TRUE(f.ProdutoFicha.aguardando_aprovacao);
        }
    }
}

// With too few rows, each form scene leaves only the product page showing, with no sheet open and
// the list untouched.
TEST_F(CenasDaFicha, WithTooFewProductsOnlyTheProductPageShows) {
    TFormPrincipal& j = Criar();
    TPaginaProdutos* p = j.PaginaProdutos();
    const TFichaProduto& f = p->Ficha();
    // Two products: no 3rd for 102 to 104, no 4th or 5th for the others.
    p->Busca().ResultadosBusca.resize(2);
    const TProds antes = p->Busca().ResultadosBusca;
    // With two rows, 102 to 104 find no third product and 79 and 117 no fourth or fifth.
    for (int cena : {104, 103, 102, 79, 117}) {
        j.ExecutarDemonstracao(cena);
        EXPECT_EQ(j.PaginaAtual(), pgProdutos) << cena;
        EXPECT_TRUE(p->isVisible()) << cena;
        // Every sheet index is checked, not just the form, so nothing opens in place of the
        // missing product.
        for (int folha = 0; folha < kQtdFolhasProduto; ++folha)
            EXPECT_FALSE(p->FolhaAberta(folha)) << cena << " " << folha;
        // The form stays new: no product was loaded into it.
        EXPECT_TRUE(f.FichaNova) << cena;
        EXPECT_FALSE(f.PainelLinhaProd->isVisible()) << cena;
        EXPECT_FALSE(f.PainelFiscalProd->isVisible()) << cena;
        EXPECT_EQ(p->Busca().ResultadosBusca.size(), 2u);
        for (size_t i = 0; i < antes.size(); ++i)
            EXPECT_EQ(p->Busca().ResultadosBusca[i].validade, antes[i].validade) << cena;
    }
}

}  // namespace teste_principal_demo
