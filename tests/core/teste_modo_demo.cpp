// Demo mode end to end: every data client answers from its fixtures (or, without fixtures,
// fails with the HTTP client's demo text), and nothing at all reaches the backend, the site or
// the postcode service - all three are stand-ins that record every hit.
#include "core/uacaosite.h"
#include "core/ucaderneta.h"
#include "core/ucaderneta_demo.h"
#include "core/ucaixa.h"
#include "core/ucaixa_demo.h"
#include "core/uclientes.h"
#include "core/uclientes_demo.h"
#include "core/uinicializacao.h"
#include "core/ulogin.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"
#include "core/usessaolocal.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace teste_modo_demo {

using namespace ov;
using namespace ov::teste;

class ModoDemo : public TTesteModoDemo {};

TEST_F(ModoDemo, TheHttpClientSendsNothingAndSaysWhy) {
    // Even a read the response cache holds is not replayed: demo mode shows fixtures only.
    const std::string caminho = "/rest/v1/produtos?select=id";
    GravarCopia(NomeArquivoCopia("api", caminho), "[1]");
    const TRespostaHttp respostas[] = {
        RequisitarApi("GET", caminho, {}, {}, 30000),
        RequisitarSite("POST", "/api/pdv/x", "{}", 45000),
        ChamarApi("GET", caminho),
        ChamarSite("GET", "/api/pdv/x"),
        ChamarApiComRede("POST", "/auth/v1/token?grant_type=password", "{}"),
        ChamarApiComRenovacao("PATCH", "/rest/v1/produtos?id=eq.1", "{}", "return=minimal"),
        RequisitarSiteComRenovacao("POST", "/api/pdv/x", "{}", 15000),
    };
    for (const TRespostaHttp& r : respostas) {
        EXPECT_FALSE(r.Respondeu);
        EXPECT_EQ(r.Status, 0);
        EXPECT_TRUE(r.Corpo.empty());
        EXPECT_EQ(r.Erro, kErroModoDemo);
        EXPECT_FALSE(ConferirResposta(r, {200}, erro));
        EXPECT_EQ(erro, kErroModoDemo);
    }
    // Refusing is not a lost connection: the short time-outs do not start.
    EXPECT_FALSE(SemConexao);
    // No renewal goes out either, and the session keeps its tokens.
    EXPECT_FALSE(RenovarToken());
    EXPECT_EQ(TokenAcesso(), "t1");
    // Nor do the site notices.
    AvisarProdutoMudou();
    AvisarClienteNovo("c-1");
    EXPECT_FALSE(AvisoProdutoRodando());
    EXPECT_EQ(ContarAvisosEmAndamento(), 0u);
    AguardarAvisos();
}

TEST_F(ModoDemo, ProductsAndCategoriesAnswerFromTheSampleShop) {
    ReiniciarLojaExemplo();
    const TLojaExemplo loja = CopiaLojaExemplo();
    TProds lista;
    bool temMais = true;
    ASSERT_TRUE(BuscarProdutos("", 0, lista, temMais, erro));
    EXPECT_EQ(Ids(lista), Ids(loja.produtos));
    EXPECT_FALSE(temMais);
    EXPECT_TRUE(erro.empty());
    FiltroAguardandoAprovacao = true;
    ASSERT_TRUE(BuscarProdutos("", 0, lista, temMais, erro));
    ASSERT_EQ(lista.size(), 1u);
    const std::string aguardando = lista[0].id;
    EXPECT_TRUE(loja.Produto(aguardando)->aguardando_aprovacao);
    FiltroAguardandoAprovacao = false;
    EXPECT_TRUE(RecarregarProdutos(erro));

    int semNcm = 0;
    for (const TProd& p : loja.produtos)
        semNcm += NcmValido(p.ncm) ? 0 : 1;
    EXPECT_EQ(ListarProdutosSemNcm(lista), semNcm);
    int aVencer = 0, vencidos = 0;
    ASSERT_TRUE(ListarProdutosAVencer(7, lista, aVencer, vencidos));
    EXPECT_EQ(static_cast<int>(lista.size()), aVencer + vencidos);
    EXPECT_EQ(ContarAguardandoAprovacao(), 1);
    ASSERT_TRUE(CarregarEtiquetasPendentes(lista, erro));
    EXPECT_EQ(lista.size(), loja.etiquetas_pendentes.size());

    TProd novo;
    novo.nome = "Pão de Queijo";
    novo.preco = 12.5;
    const TSalvamentoProduto salvamento = SalvarProduto(novo, true, TProd{}, erro);
    EXPECT_TRUE(salvamento.Ok);
    EXPECT_FALSE(salvamento.NaFila);
    EXPECT_FALSE(novo.id.empty());
    TProd editado = loja.produtos.at(0);
    const TProd original = editado;
    editado.preco += 1;
    EXPECT_TRUE(SalvarProduto(editado, false, original, erro));
    EXPECT_TRUE(AprovarProduto(aguardando, erro));
    EXPECT_TRUE(MarcarEtiquetaPendente(original.id, erro));
    EXPECT_TRUE(DesmarcarEtiquetaPendente(original.id, erro));
    bool tem = true;
    EXPECT_TRUE(TemVariacoes(original.id, tem, erro));
    EXPECT_FALSE(tem);
    // A demo move starts from the stock in the sample and stays there.
    double entrada = 0, saida = 0;
    EXPECT_TRUE(DarEntradaEstoque(original.id, 4, entrada, erro));
    EXPECT_DOUBLE_EQ(entrada, original.estoque + 4);
    EXPECT_TRUE(MexerEstoque(original.id, true, 1.5, saida, erro));
    EXPECT_DOUBLE_EQ(saida, entrada - 1.5);
    EXPECT_TRUE(ExcluirProduto(original.id, erro));
    EXPECT_TRUE(erro.empty());
    EXPECT_EQ(CopiaLojaExemplo().Produto(original.id), nullptr);

    TCats cats;
    ASSERT_TRUE(CarregarCategorias(cats, erro));
    ASSERT_EQ(cats.size(), loja.categorias.size());
    EXPECT_EQ(cats[0].nome, "Bebidas");  // by name
    std::string id;
    ASSERT_TRUE(CriarCategoria("Congelados", id, erro));
    std::string outro;
    ASSERT_TRUE(CriarCategoria("Frios", outro, erro));
    EXPECT_NE(outro, id);
    EXPECT_TRUE(RenomearCategoria(id, "Congelados e Sorvetes", erro));
    ASSERT_TRUE(CarregarCategorias(cats, erro));
    EXPECT_EQ(cats.size(), loja.categorias.size() + 2);
    EXPECT_TRUE(ExcluirCategoria(id, erro));
    EXPECT_TRUE(erro.empty());
    ReiniciarLojaExemplo();
}

TEST_F(ModoDemo, CustomersAndTheLookupsAnswerFromTheirFixtures) {
    TClis clientes;
    bool temMais = true;
    ASSERT_TRUE(BuscarClientes("ana", 0, clientes, temMais, erro));
    EXPECT_FALSE(clientes.empty());
    EXPECT_EQ(Ids(clientes), Ids(ClientesDemo("ana")));
    TCli cliente;
    cliente.nome = "Cliente Novo";
    EXPECT_TRUE(SalvarCliente(cliente, true, erro));
    EXPECT_FALSE(ClienteFicouNaFila());
    cliente = ClientesDemo().at(0);
    EXPECT_TRUE(SalvarCliente(cliente, false, erro));
    ReiniciarLojaExemplo();

    std::string rua, bairro, cidade, uf;
    ASSERT_TRUE(BuscarCep("01310-100", rua, bairro, cidade, uf));
    std::string r2, b2, c2, u2;
    CepDemo(r2, b2, c2, u2);
    EXPECT_EQ(rua + bairro + cidade + uf, r2 + b2 + c2 + u2);
    TCnpjDados dados;
    ASSERT_TRUE(ConsultarCnpj("11.222.333/0001-81", dados, erro));
    EXPECT_EQ(dados.nome, CnpjDemo().nome);
    EXPECT_TRUE(dados.ativa);
}

TEST_F(ModoDemo, CashAndTheCreditBookAnswerFromTheirFixtures) {
    const TDateTime hoje = ObterHojeServidor();
    TTurnos turnos;
    ASSERT_TRUE(CarregarTurnos(hoje - 1, hoje + 1, turnos, erro));
    EXPECT_EQ(Ids(turnos), Ids(TurnosDemo(hoje - 1, hoje + 1)));
    ASSERT_FALSE(turnos.empty());
    TMovs movs;
    ASSERT_TRUE(CarregarMovimentosCaixa(turnos.back().id, movs, erro));
    EXPECT_EQ(movs.size(), MovimentosDemo(turnos.back().id).size());

    TDevedores devedores;
    ASSERT_TRUE(CarregarDevedores(devedores, erro));
    EXPECT_EQ(Ids(devedores), Ids(DevedoresDemo()));
    ASSERT_TRUE(CarregarQuitados(devedores, erro));
    EXPECT_EQ(Ids(devedores), Ids(QuitadosDemo()));
    ASSERT_TRUE(CarregarDevedores(devedores, erro));
    ASSERT_FALSE(devedores.empty());
    const TDevedor devedor = devedores.front();
    TCompras compras;
    ASSERT_TRUE(CarregarComprasDevedor(devedor.id, devedor.tipo, true, compras, erro));
    EXPECT_FALSE(compras.empty());
    EXPECT_EQ(Ids(compras), Ids(ComprasDemo(devedor.id, true)));
    TPagamentos pagamentos;
    TCobrancaInfo info;
    ASSERT_TRUE(CarregarCobranca("cli-01", pagamentos, info, erro));
    EXPECT_FALSE(pagamentos.empty());
    EXPECT_TRUE(LancarNaCaderneta(devedor.tipo, devedor.id, 10, "Pão", erro));
    double aplicado = 0;
    EXPECT_TRUE(ReceberNaCaderneta(devedor.tipo, devedor.id, {}, 20, "Pix", "", aplicado, erro));
    EXPECT_DOUBLE_EQ(aplicado, 20);
    EXPECT_TRUE(erro.empty());
    // The list follows the shop: the person owes less by the payment (an entry on the book is
    // taken and kept nowhere in demo mode).
    ASSERT_TRUE(CarregarDevedores(devedores, erro));
    const auto depois = std::find_if(devedores.begin(), devedores.end(),
                                     [&](const TDevedor& d) { return d.id == devedor.id; });
    ASSERT_NE(depois, devedores.end());
    EXPECT_DOUBLE_EQ(depois->total, ArredondarAoCentavo(devedor.total - 20));
    ReiniciarLojaExemplo();

    // The charges and the other site actions have no fixtures: they fail with the client's
    // demo text instead of reaching the site.
    TPixGerado pix;
    EXPECT_FALSE(GerarPixCaderneta("d3m0-cli-1", {"p1"}, 10, pix, erro));
    EXPECT_EQ(erro, kErroModoDemo);
    TBoletoGerado boleto;
    EXPECT_FALSE(GerarBoletoCaderneta("d3m0-cli-1", {"p1"}, 3, boleto, erro));
    EXPECT_EQ(erro, kErroModoDemo);
    EXPECT_FALSE(EnviarCobrancaWhatsApp("d3m0-cli-1", {"oi"}, erro));
    EXPECT_EQ(erro, kErroModoDemo);
    TDocumentoJson objeto;
    int status = -1;
    EXPECT_FALSE(
        ChamarAcaoSite("POST", "/api/pdv/x", "{}", 15000, "Sem internet.", objeto, erro, &status));
    EXPECT_EQ(erro, "Sem internet.");
    EXPECT_EQ(status, 0);
}

TEST_F(ModoDemo, SigningInNeverReachesTheBackend) {
    // The sign-in's requests get no answer, so it goes the offline way: this computer keeps
    // no saved sign-in, which is what it says.
    const TResultadoLogin r = EntrarComLogin("dono@loja.com", "segredo");
    EXPECT_FALSE(r.Entrou());
    EXPECT_EQ(r.Mensagem, kMsgSemLoginGuardado);
    const TResultadoLogin porCpf = EntrarComLogin("529.982.247-25", "segredo");
    EXPECT_FALSE(porCpf.Entrou());
    EXPECT_EQ(porCpf.Mensagem, kMsgSemLoginGuardado);
}

}  // namespace teste_modo_demo
