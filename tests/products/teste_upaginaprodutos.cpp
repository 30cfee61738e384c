#include "products/upaginaprodutos.h"

#include "ambiente.h"
#include "widgets/uavisotela.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_upaginaprodutos {

using namespace ov;

// The page inside a stand-in window, with the unsaved-changes question answered by the test.
class PaginaProdutos : public ov::teste::TTesteComAplicacao {
protected:
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 700);
        FPagina = new TPaginaProdutos(FJanela.get());
        FPagina->setGeometry(210, 56, 990, 592);
        FPagina->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                    const QString& ok, const QString& cancelar) {
            FPerguntas.push_back({titulo, mensagem, ok, cancelar});
            return FDescartar;
        };
    }
    void TearDown() override {
        FJanela.reset();
        TTesteComAplicacao::TearDown();
    }

    std::unique_ptr<QWidget> FJanela;
    TPaginaProdutos* FPagina = nullptr;
    bool FDescartar = false;
    std::vector<std::vector<QString>> FPerguntas;
};

TEST_F(PaginaProdutos, SheetsAreDrawersOverTheWindowInTheirOrder) {
    EXPECT_EQ(FPagina->Titulo(), QStringLiteral("Produtos"));
    ASSERT_NE(FPagina->CampoBusca(), nullptr);
    const char* const titulos[kQtdFolhasProduto] = {
        "Produto",     "Etiquetas",      "Estoque",    "Importar produtos", "Entrada de nota",
        "Vencimentos", "Tabela do Food", "Categorias", "Sem NCM",
    };
    for (int i = 0; i < kQtdFolhasProduto; ++i) {
        TPainelLateral* g = FPagina->Gaveta(i);
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->parentWidget(), FJanela.get()) << i;
        EXPECT_EQ(g->Titulo->text(), QString::fromUtf8(titulos[i])) << i;
        EXPECT_FALSE(FPagina->FolhaAberta(i)) << i;
        EXPECT_FALSE(FPagina->FecharFolha(i)) << i;  // not open
    }
    for (int fora : {-1, kQtdFolhasProduto}) {
        EXPECT_FALSE(FPagina->FolhaAberta(fora));
        EXPECT_FALSE(FPagina->FecharFolha(fora));
    }
    FPagina->Gaveta(fpEstoque)->Abrir(QStringLiteral("Estoque"));
    EXPECT_TRUE(FPagina->FolhaAberta(fpEstoque));
    EXPECT_TRUE(FPagina->FecharFolha(fpEstoque));
    EXPECT_FALSE(FPagina->FolhaAberta(fpEstoque));
    // A replaced access is the one the page uses.
    bool fechou = false;
    FPagina->Folha(fpNcm).EstaAberto = [] { return true; };
    FPagina->Folha(fpNcm).Fechar = [&fechou] { return fechou = true; };
    EXPECT_TRUE(FPagina->FolhaAberta(fpNcm));
    EXPECT_TRUE(FPagina->FecharFolha(fpNcm));
    EXPECT_TRUE(fechou);
}

TEST_F(PaginaProdutos, UnsavedChangesAreAskedAboutOnce) {
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());  // clean form: no question
    EXPECT_TRUE(FPerguntas.empty());

    FPagina->FichaAlterada = true;
    EXPECT_FALSE(FPagina->ConfirmarDescartarAlteracoes());
    ASSERT_EQ(FPerguntas.size(), 1u);
    EXPECT_EQ(FPerguntas[0], (std::vector<QString>{
                                 QStringLiteral("Alterações não salvas"),
                                 QStringLiteral("Você alterou este produto e não salvou. "
                                                "Descartar as alterações?"),
                                 QStringLiteral("Descartar"),
                                 QStringLiteral("Continuar editando"),
                             }));
    EXPECT_TRUE(FPagina->FichaAlterada);
    FDescartar = true;
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());
    EXPECT_FALSE(FPagina->FichaAlterada);
    EXPECT_TRUE(FPagina->ConfirmarDescartarAlteracoes());
    EXPECT_EQ(FPerguntas.size(), 2u);
}

TEST_F(PaginaProdutos, NewProductAndClosingTheForm) {
    FPagina->Gaveta(fpEtiquetas)->Abrir(QStringLiteral("Etiquetas"));
    FPagina->Gaveta(fpFicha)->Abrir(QStringLiteral("Editar produto"));
    FPagina->FichaAlterada = true;
    // Refused: nothing changes.
    FPagina->NovoProduto();
    EXPECT_TRUE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_EQ(FPagina->Gaveta(fpFicha)->Titulo->text(), QStringLiteral("Editar produto"));
    // Closing the form drawer asks too, and a refusal keeps it open.
    FPagina->Gaveta(fpFicha)->Fechar();
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPerguntas.size(), 2u);
    // Discarded: the other sheets close and an empty form opens.
    FDescartar = true;
    FPagina->NovoProduto();
    EXPECT_FALSE(FPagina->FolhaAberta(fpEtiquetas));
    EXPECT_TRUE(FPagina->FolhaAberta(fpFicha));
    EXPECT_EQ(FPagina->Gaveta(fpFicha)->Titulo->text(), QStringLiteral("Novo produto"));
    EXPECT_FALSE(FPagina->FichaAlterada);
}

TEST_F(PaginaProdutos, NoticeStripAtTheBottomCentre) {
    FPagina->MostrarAviso(QStringLiteral("Produto salvo."), false);
    TAvisoTela* aviso = FPagina->Aviso();
    EXPECT_EQ(aviso->Texto(), QStringLiteral("Produto salvo."));
    EXPECT_FALSE(aviso->Erro());
    const int largura = std::min(aviso->LarguraIdeal(), 990 - 96);
    EXPECT_EQ(aviso->geometry(),
              QRect((990 - largura) / 2, 592 - kAlturaAvisoTela - 24, largura, kAlturaAvisoTela));
    FPagina->MostrarAviso(QString(), false);
    EXPECT_EQ(aviso->Texto(), QString());
}

}  // namespace teste_upaginaprodutos
