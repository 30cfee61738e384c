// The credit book inside the real window, on the sample shop: the payables page opens a
// person there through the window's service, and the credit-book scenes of the showcase.

#include "core/ucaderneta.h"
#include "modo_demo_teste.h"
#include "purchasing/ufinanceiropg.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "shell/upaginas.h"
#include "shell/uprincipal.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace teste_caderneta_janela {

using namespace ov;
using namespace ov::teste;

// Fixture on the demo fixtures: a real main window built by the default page factory, shown before
// each test and destroyed before the demo teardown runs.
class CadernetaNaJanela : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
        Janela = std::make_unique<TFormPrincipal>(TFabricaPaginas{}, QRect(0, 0, 1366, 768),
                                                  QRect(0, 0, 1366, 738));
        Janela->show();
    }
    void TearDown() override {
        // The window is released before the demo teardown, so its pages go while the demo state
        // they were built on still holds.
        Janela.reset();
        TTesteModoDemo::TearDown();
    }
    // Null when the credit-book slot holds a page of another type, which the first test asserts
    // before it uses the result.
    TPaginaCaderneta* Caderneta() const {
        return dynamic_cast<TPaginaCaderneta*>(Janela->PaginaProtocolo(pgCaderneta));
    }
    std::unique_ptr<TFormPrincipal> Janela;
};

TEST_F(CadernetaNaJanela, ThePayablesPageOpensAPersonInTheCreditBook) {
    ASSERT_NE(Caderneta(), nullptr) << "page 5 is the credit book";
    Janela->MostrarPagina(pgFinanceiro);
    auto* financeiro = dynamic_cast<TPaginaFinanceiro*>(Janela->PaginaProtocolo(pgFinanceiro));
    ASSERT_NE(financeiro, nullptr);
    // Tab 1 fills ListaDevedores; the next check needs at least three rows so that index 2 exists.
    financeiro->AoClicarAba(1);
    ASSERT_GT(financeiro->ListaDevedores->Items.Count(), 2);
    // Only the selection changes: nothing is clicked, yet the window must land on the credit book
    // with that debtor open.
    financeiro->ListaDevedores->SetItemIndex(2);
    EXPECT_EQ(Janela->PaginaAtual(), pgCaderneta);
    TPaginaCaderneta* c = Caderneta();
    EXPECT_TRUE(c->Painel->EstaAberto());
    EXPECT_EQ(c->VistaPessoa->Pessoa.id, financeiro->Devedores[2].id);
    EXPECT_FALSE(c->VistaPessoa->Compras.empty());

    // A person who paid everything, and one who is in neither list.
    TDevedores quitados;
    std::string erro;
    ASSERT_TRUE(CarregarQuitados(quitados, erro));
    ASSERT_FALSE(quitados.empty());
    // A paid-off person is not in the debtors list, yet opening them succeeds and lands on tab 3;
    // an unknown id returns false.
    EXPECT_TRUE(Janela->AbrirCadernetaDe(quitados[0].id, quitados[0].tipo));
    EXPECT_EQ(c->Aba, 3);
    EXPECT_EQ(c->VistaPessoa->Pessoa.nome, quitados[0].nome);
    EXPECT_FALSE(Janela->AbrirCadernetaDe("ninguem", "cliente"));
}

TEST_F(CadernetaNaJanela, ShowcaseScenes) {
    Janela->ExecutarDemonstracao(pgCaderneta);
    TPaginaCaderneta* c = Caderneta();
    EXPECT_EQ(Janela->PaginaAtual(), pgCaderneta);
    EXPECT_TRUE(c->Painel->EstaAberto()) << "the first person is selected";
    EXPECT_EQ(c->ListaDevedores->ItemIndex(), 0);

    // Scenes 56 to 60 run in this order on the same page, each checked on the state the previous
    // one left.
    Janela->ExecutarDemonstracao(56);
    EXPECT_EQ(c->VistaPessoa->ListaCompras->ContarMarcados(), c->VistaPessoa->ContarEmAberto());
    EXPECT_GT(c->VistaPessoa->ContarEmAberto(), 0);
    Janela->ExecutarDemonstracao(57);
    EXPECT_FALSE(c->VistaVenda->isHidden());
    EXPECT_TRUE(c->VistaVenda->VendaCarregada);
    Janela->ExecutarDemonstracao(58);
    EXPECT_TRUE(c->VistaVenda->isHidden()) << "another opening closes the sale";
    EXPECT_TRUE(c->Painel->EstaAberto());
    Janela->ExecutarDemonstracao(60);
    EXPECT_EQ(c->Aba, 3);
    EXPECT_TRUE(c->VistaPessoa->Pessoa.quitado);
    EXPECT_TRUE(c->Painel->EstaAberto());
}

}  // namespace teste_caderneta_janela
