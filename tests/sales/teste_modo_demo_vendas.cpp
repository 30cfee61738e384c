// The sales and staff clients in demo mode: each answers from its fixtures and not one request
// reaches the backend stand-ins.
#include "core/ulojaexemplo.h"
#include "modo_demo_teste.h"
#include "sales/ufuncionarios.h"
#include "sales/ufuncionarios_demo.h"
#include "sales/uvendas.h"
#include "sales/uvendas_demo.h"

#include <gtest/gtest.h>

namespace teste_modo_demo_vendas {

using namespace ov;
using namespace ov::teste;

// Empty on purpose: every test runs with the demo-mode set-up and tear-down it inherits.
class ModoDemoVendas : public TTesteModoDemo {};

TEST_F(ModoDemoVendas, SalesAnswerFromTheirFixtures) {
    const TDateTime hoje = ObterHojeServidor();
    TVendas vendas;
    // The ids loaded for this range must equal, in the same order, those of the fixture sales
    // built for the same range.
    ASSERT_TRUE(CarregarVendas(hoje - 1, hoje + 1, vendas, erro));
    EXPECT_EQ(Ids(vendas), Ids(VendasDemo(hoje - 1, hoje + 1)));
    ASSERT_FALSE(vendas.empty());
    TVenda venda;
    // Reloading the last listed sale by its id must give that sale, with as many items as the list
    // carried.
    ASSERT_TRUE(CarregarVenda(vendas.back().id, venda, erro));
    EXPECT_EQ(venda.id, vendas.back().id);
    EXPECT_EQ(venda.itens.size(), vendas.back().itens.size());
}

TEST_F(ModoDemoVendas, StaffAnswersFromItsFixtures) {
    bool temMais = true;
    TFuncs funcionarios;
    // An empty query from offset 0 must return exactly the fixture staff, in fixture order.
    ASSERT_TRUE(BuscarFuncionarios("", 0, funcionarios, temMais, erro));
    EXPECT_FALSE(funcionarios.empty());
    EXPECT_EQ(Ids(funcionarios), Ids(FuncionariosDemo()));
    // Saving a fixture member succeeds, and FuncionarioFicouNaFila stays false, so nothing is left
    // waiting to be sent.
    EXPECT_TRUE(SalvarFuncionario(FuncionariosDemo().at(0), erro));
    EXPECT_FALSE(FuncionarioFicouNaFila());
    TFunc novo;
    novo.nome = "Funcionário Novo";
    novo.funcao = "Caixa";
    std::string aviso;
    // A member with only a name and a role is created with neither a warning nor an error.
    EXPECT_TRUE(CriarFuncionario(novo, aviso, erro));
    EXPECT_TRUE(aviso.empty());
    EXPECT_TRUE(erro.empty());
    // The sample shop is reset so the member created here does not reach later tests.
    ReiniciarLojaExemplo();
}

}  // namespace teste_modo_demo_vendas
