// The demo showcase: each scene opens its page, sheet or dialog, and hands the page its own
// scene through the page protocol.

#include "ambiente.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uinicializacao.h"
#include "products/upaginaprodutos.h"
#include "shell/uinicio.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ucombo.h"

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
    TPaginaCenas(int indice, TRegistro& registro, QWidget* pai)
        : TPagina(pai), Indice(indice), Registro(registro) {}
    int Indice;
    TRegistro& Registro;
    void MostrarCenaDemo(int cena) override {
        Registro.push_back(std::to_string(Indice) + ":cena " + std::to_string(cena));
    }
    void DefinirEstadoFood(bool conectado, bool podeEditar, int autorizado) {
        Registro.push_back(std::to_string(Indice) + ":food " + std::to_string(conectado) +
                           std::to_string(podeEditar) + " " + std::to_string(autorizado));
    }
};

class TProdutosCenas : public TPaginaProdutos {
public:
    TProdutosCenas(TRegistro& registro, QWidget* pai) : TPaginaProdutos(pai), Registro(registro) {}
    TRegistro& Registro;
    void MostrarCenaDemo(int cena) override {
        Registro.push_back("0:cena " + std::to_string(cena));
    }
    void AtualizarBotaoVencimento() override { Registro.push_back("0:vencimento"); }
    void AtualizarBotaoSemNcm() override { Registro.push_back("0:semncm"); }
};

class PrincipalDemo : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        DefinirModoDemo(true);
        DefinirPapelUsuario("dono");
        DefinirEmpresaNome(kEmpresaNomeDemo);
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
        auto fabrica = [this](int indice, QWidget* pai, const TServicosPagina&) -> TPagina* {
            if (indice == pgProdutos) return new TProdutosCenas(Registro, pai);
            return new TPaginaCenas(indice, Registro, pai);
        };
        Janela = std::make_unique<TFormPrincipal>(fabrica, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 728));
        TFormPrincipal& j = *Janela;
        for (QTimer* t : {j.TimerStatus(), j.TimerOcioso(), j.TimerMenuOpcional()})
            t->stop();
        // As a demo switch enters: on the product page, no service started.
        j.DefinirEscolhas({pgProdutos, true, false, false});
        auto* food = static_cast<TPaginaCenas*>(j.PaginaProtocolo(pgIfood));
        j.Ganchos(pgIfood).DefinirEstadoFood = [food](bool conectado, bool, bool podeEditar,
                                                      int autorizado) {
            food->DefinirEstadoFood(conectado, podeEditar, autorizado);
        };
        j.PedirTextoDemo = [this](const QString& titulo, const QString& rotulo) {
            Registro.push_back(("texto " + titulo + "|" + rotulo).toStdString());
        };
        j.PedirCamposDemo = [this](const QString& titulo, const QString& ok,
                                   const std::vector<QString>& rotulos,
                                   const std::vector<bool>& senhas) {
            QString linha = "campos " + titulo + "|" + ok;
            for (size_t i = 0; i < rotulos.size(); ++i)
                linha += "|" + rotulos[i] + (senhas[i] ? "*" : "");
            Registro.push_back(linha.toStdString());
        };
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        j.AoEntrar();
        if (j.TimerMinuto()) j.TimerMinuto()->stop();
        Registro.clear();
        return j;
    }

    std::unique_ptr<TFormPrincipal> Janela;
    TRegistro Registro;
};

TEST_F(PrincipalDemo, PageScenesOpenTheirPageAndHandItItsOwnScene) {
    struct TCaso {
        int cena;
        int pagina;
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
        {90, pgConsolidado, "", 12},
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
        {44, pgCaixa, "", -1},
        {58, pgCaderneta, "5:cena 3", -1},
        {60, pgCaderneta, "5:cena 60", -1},
        {33, pgVendas, "", -1},
        {12, pgClientes, "1:cena 12", -1},
        {222, pgFuncionarios, "2:cena 222", -1},
        {3, pgVendas, "3:cena 3", -1},
        {5, pgCaderneta, "5:cena 5", -1},
    };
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
            EXPECT_EQ(Registro.back(), chamada) << c.cena;
        }
        if (c.itemMostrado >= 0) {
            EXPECT_FALSE(j.Menu()->EstaOculto(c.itemMostrado)) << c.cena;
        }
    }
}

TEST_F(PrincipalDemo, FoodScenesTellTheFoodPageTheConnection) {
    TFormPrincipal& j = Criar();
    j.ExecutarDemonstracao(153);
    EXPECT_EQ(Registro, (TRegistro{"12:food 01 -1"}));
    Registro.clear();
    j.ExecutarDemonstracao(154);
    EXPECT_EQ(Registro, (TRegistro{"12:food 11 0"}));
    Registro.clear();
    j.ExecutarDemonstracao(114);
    EXPECT_EQ(j.PaginaAtual(), pgIfood);
    EXPECT_TRUE(j.PaginaProdutos()->FolhaAberta(fpTabelaFood));
    ASSERT_FALSE(Registro.empty());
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
    for (const TCaso& c : {TCaso{78, fpEstoque}, TCaso{77, fpEtiquetas}, TCaso{81, fpEntrada},
                           TCaso{80, fpImportar}, TCaso{105, fpVencimento}, TCaso{106, fpNcm}}) {
        j.ExecutarDemonstracao(c.cena);
        EXPECT_EQ(j.PaginaAtual(), pgProdutos) << c.cena;
        EXPECT_TRUE(p->FolhaAberta(c.folha)) << c.cena;
        p->FecharFolha(c.folha);
    }
    EXPECT_EQ(std::count(Registro.begin(), Registro.end(), "0:vencimento"), 1);
    EXPECT_EQ(std::count(Registro.begin(), Registro.end(), "0:semncm"), 1);

    // Scene 104 (with too few products the page opens nothing else): the page's own scene.
    Registro.clear();
    j.ExecutarDemonstracao(104);
    EXPECT_EQ(Registro, (TRegistro{"0:cena 104"}));
    EXPECT_FALSE(p->FolhaAberta(fpFicha));

    // The categories switch and the fields-dialog switch open different screens.
    Registro.clear();
    j.ExecutarDemonstracao(kCenaCategorias);
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    EXPECT_EQ(Registro, (TRegistro{"0:cena " + std::to_string(kCenaCategorias)}));
    Registro.clear();
    j.ExecutarDemonstracao(121);
    EXPECT_EQ(j.PaginaAtual(), pgConfigurar);
    EXPECT_EQ(Registro,
              (TRegistro{"campos Pix Santander|Guardar|Client ID do aplicativo no Santander|"
                         "Client Secret*|Chave Pix da conta que recebe"}));
    Registro.clear();
    j.ExecutarDemonstracao(120);
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);
    EXPECT_EQ(Registro, (TRegistro{"texto Nova categoria|Nome da categoria"}));

    // 108: the update pop-up for a sample version, over the product page.
    j.ExecutarDemonstracao(108);
    EXPECT_TRUE(j.PopAtualiza()->isVisible());
    EXPECT_EQ(j.PopAtualiza()->Versao(), QStringLiteral("0.1.45"));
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
        {"ncm", "O NCM tem 8 números (ou deixe em branco).", true},
        {"Tudo certo", "Tudo certo", false},
    };
    for (const TCaso& c : casos) {
        AlterarAjustesDemo([&](TAjustesDemo& a) { a.AvisoFicha = c.valor; });
        Registro.clear();
        j.ExecutarDemonstracao(119);
        EXPECT_EQ(Registro.front(), "0:cena 119");
        TAvisoTela* aviso = j.PaginaProdutos()->Aviso();
        EXPECT_EQ(aviso->Texto(), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(aviso->Erro(), c.erro) << c.valor;
        EXPECT_EQ(aviso->Prazo(), 60000) << c.valor;
    }
    // Without the variable no notice is forced.
    AlterarAjustesDemo([](TAjustesDemo& a) { a.AvisoFicha.reset(); });
    j.PaginaProdutos()->MostrarAviso(QString(), false);
    j.ExecutarDemonstracao(118);
    EXPECT_TRUE(j.PaginaProdutos()->Aviso()->Texto().isEmpty());
}

TEST_F(PrincipalDemo, Scene162IsAFixedSmallScreenStartPage) {
    TFormPrincipal& j = Criar();
    j.ExecutarDemonstracao(162);
    EXPECT_EQ(j.PaginaAtual(), pgInicio);
    EXPECT_TRUE(j.Menu()->isHidden());
    const QRect esperado(0, kAlturaTopo, 1024, 600 - kAlturaTopo - 52);
    EXPECT_EQ(j.PaginaInicio()->geometry(), esperado);
    EXPECT_EQ(esperado.height(), 492);
    j.resize(1300, 700);
    EXPECT_EQ(j.PaginaInicio()->geometry(), esperado);
}

TEST_F(PrincipalDemo, TheCategoryListOpensUnderItsComboInAnEmptyForm) {
    TFormPrincipal& j = Criar();
    EXPECT_EQ(j.PaginaAtual(), pgProdutos);  // the demo enters on the product page
    EXPECT_TRUE(j.PaginaProdutos()->isVisible());
    TComboModerno* combo = j.PaginaProdutos()->ComboCategoria;
    combo->Items.Assign(
        {QStringLiteral("Sem categoria"), QStringLiteral("Bebidas"), QStringLiteral("Padaria")});
    j.DemoAbrirListaCategorias();
    EXPECT_TRUE(j.PaginaProdutos()->FolhaAberta(fpFicha));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(combo->ListaAberta());
    combo->FecharLista();
}

}  // namespace teste_principal_demo
