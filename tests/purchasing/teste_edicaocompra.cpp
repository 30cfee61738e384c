// A purchase worked on through the shopping-list page over the site stand-in: the supplier
// choice (filter, new supplier with the CNPJ lookup, start or change), giving up, the payment
// panel and its checks, the product search, the packaging page, the lines with their in-place
// edits and the undoing of a refused change, and the price timeline.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/utexto.h"
#include "purchasing/ulistacomprapg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace teste_edicaocompra {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoCompras = "/api/pdv/compras";
const std::string kCaminhoCnpj = "/api/pdv/cnpj";

// The action named in a body.
std::string AcaoDoCorpo(const std::string& corpo) {
    const std::string chave = R"("acao":")";
    const auto i = corpo.find(chave);
    if (i == std::string::npos) return "";
    const auto inicio = i + chave.size();
    return corpo.substr(inicio, corpo.find('"', inicio) - inicio);
}

// An open purchase: a box of tomatoes (2 x 50,00) and loose coriander without a price.
std::string CompraAberta(const std::string& fornecedorId) {
    return std::string(R"({"ok":true,"dado":{"id":"c1","status":"aberta","fornecedorId":)") +
           (fornecedorId.empty() ? "null" : "\"" + fornecedorId + "\"") +
           R"(,"fornecedorNome":"Boa Safra","total":100,"itens":2,"lista":[)"
           R"({"id":"i1","produtoId":"p1","nome":"Tomate","unidade":"KG","embalagemId":"e1",)"
           R"("embalagemNome":"Caixa 18 kg","conteudo":18,"quantidade":2,"preco":50},)"
           R"({"id":"i2","produtoId":"p2","nome":"Coentro","unidade":"UN","conteudo":1,)"
           R"("quantidade":1,"preco":0}]}})";
}

const char* const kFornecedores =
    R"({"ok":true,"dado":[{"id":"f1","nome":"BOA SAFRA","cpfCnpj":"","contato":"(11) 9999"},)"
    R"({"id":"f2","nome":"Sítio Águia","cpfCnpj":"12.345","contato":""},)"
    R"({"id":"f3","nome":"Ceasa","cpfCnpj":"","contato":""}]})";

class EdicaoCompra : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "tok";
            s.TokenRenovacao = "ren";
        });
        Site->ResponderCom("POST", kCaminhoCompras, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            const auto achada = FRespostas.find(AcaoDoCorpo(r.Corpo));
            return achada != FRespostas.end() ? achada->second : Resposta(200, R"({"ok":true})");
        });
        Site->ResponderCom("POST", kCaminhoCnpj, [this](const TRequisicaoRecebida&) {
            std::lock_guard trava(FTrava);
            return FCnpj;
        });
        Responder("listar", Resposta(200, R"({"ok":true,"dado":[]})"));
        Responder("fornecedores", Resposta(200, kFornecedores));
        Responder("carregar", Resposta(200, CompraAberta("f1")));
        Pagina = std::make_unique<TPaginaListaCompra>();
        Pagina->AbrirEndereco = [](const QUrl&) { return true; };
        Pagina->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                   const QString& ok, const QString& cancelar) {
            Perguntas.push_back({titulo, mensagem, ok, cancelar});
            return Aceitar;
        };
        Pagina->resize(1100, 800);
        Pagina->show();
        Pagina->Ativar();
    }
    void TearDown() override {
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    void Responder(const std::string& acao, TRespostaSimulada resposta) {
        std::lock_guard trava(FTrava);
        FRespostas[acao] = std::move(resposta);
    }
    void ResponderCnpj(TRespostaSimulada resposta) {
        std::lock_guard trava(FTrava);
        FCnpj = std::move(resposta);
    }
    // The bodies of one action, in order.
    std::vector<std::string> Corpos(const std::string& acao) const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kCaminhoCompras && AcaoDoCorpo(q.Corpo) == acao)
                r.push_back(q.Corpo);
        return r;
    }
    size_t ContarCnpj() const { return Site->ContarRequisicoes("POST", kCaminhoCnpj); }
    void AbrirCompraTeste(const std::string& fornecedorId = "f1") {
        Responder("carregar", Resposta(200, CompraAberta(fornecedorId)));
        Pagina->AbrirCompra("c1");
        ASSERT_TRUE(Pagina->CompraAberta());
        Site->EsquecerRequisicoes();
    }
    QString Aviso() const { return Pagina->RotuloAviso->text(); }
    QString TituloPainel() const { return Pagina->Painel->Titulo->text(); }
    static void Clicar(QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }
    static void Clicar(QWidget* w) { Clicar(w, w->rect().center()); }
    static QPoint Centro(const TRetangulo& r) {
        return {(r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2};
    }
    // Row k of a list without a header.
    static QPoint Linha(TListView* lista, int k) {
        return {100, k * lista->AlturaLinha + lista->AlturaLinha / 2};
    }
    // Types into the in-place edit and presses the key.
    void Digitar(const QString& texto, Qt::Key tecla = Qt::Key_Return) {
        ASSERT_TRUE(Pagina->EdicaoAberta());
        Pagina->CampoEdicao->selectAll();
        QTest::keyClicks(Pagina->CampoEdicao, texto);
        QTest::keyClick(Pagina->CampoEdicao, tecla);
    }

    std::unique_ptr<TPaginaListaCompra> Pagina;
    std::vector<std::vector<QString>> Perguntas;
    bool Aceitar = true;

private:
    std::mutex FTrava;
    std::map<std::string, TRespostaSimulada> FRespostas;
    TRespostaSimulada FCnpj = Resposta(500, "x");
};

// --- suppliers

TEST_F(EdicaoCompra, FornecedoresFiltradosEmQualquerCaixaSemDobrarAcentos) {
    Pagina->AbrirFornecedores(false);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("De quem você vai comprar?"));
    EXPECT_EQ(Pagina->TarefaLateral, 1);
    EXPECT_TRUE(Pagina->PaginaFornecedores->isVisible());
    TListView* lista = Pagina->ListaFornecedores;
    ASSERT_EQ(lista->Items.Count(), 3);
    EXPECT_EQ(lista->Items[0]->Subtitulo, QStringLiteral("(11) 9999"));
    EXPECT_EQ(lista->Items[1]->Subtitulo, QStringLiteral("12.345"));
    EXPECT_EQ(lista->Items[2]->Subtitulo, QStringLiteral(" "));

    struct TCaso {
        const char* Texto;
        std::vector<int> Linhas;
    };
    const TCaso casos[] = {
        {"safra", {0}}, {"  Boa ", {0}}, {"ÁGU", {1}},
        {"agu", {}},    {"", {0, 1, 2}}, {"a", {0, 1, 2}},
    };
    for (const TCaso& c : casos) {
        Pagina->CampoBuscaFornecedor->setText(QString::fromUtf8(c.Texto));
        EXPECT_EQ(Pagina->FornecedoresFiltrados, c.Linhas) << c.Texto;
        if (c.Linhas.empty()) {
            ASSERT_EQ(lista->Items.Count(), 1);
            EXPECT_EQ(lista->Items[0]->Caption, QStringLiteral("Nenhum fornecedor com esse nome."));
        } else {
            EXPECT_EQ(lista->Items.Count(), static_cast<int>(c.Linhas.size()));
        }
    }
    // The "nothing found" row does nothing.
    Pagina->CampoBuscaFornecedor->setText(QStringLiteral("zzz"));
    Clicar(lista, Linha(lista, 0));
    EXPECT_TRUE(Corpos("iniciar").empty());
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // A failed list opens nothing.
    Pagina->Painel->Fechar();
    Responder("fornecedores", Resposta(400, R"({"ok":false,"erro":"Sem acesso."})"));
    Pagina->AbrirFornecedores(false);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Aviso(), QStringLiteral("Não consegui carregar os fornecedores: Sem acesso."));
}

TEST_F(EdicaoCompra, FornecedorEscolhidoIniciaACompraOuSemFornecedor) {
    Responder("iniciar", Resposta(200, R"({"ok":true,"dado":"c1"})"));
    Pagina->AbrirFornecedores(false);
    Pagina->CampoBuscaFornecedor->setText(QStringLiteral("safra"));
    Clicar(Pagina->ListaFornecedores, Linha(Pagina->ListaFornecedores, 0));
    ASSERT_EQ(Corpos("iniciar"),
              std::vector<std::string>{
                  R"({"acao":"iniciar","fornecedorId":"f1","fornecedorNome":"BOA SAFRA"})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Modo, 1);
    EXPECT_TRUE(Pagina->CompraAberta());

    Pagina->VoltarParaLista();
    Site->EsquecerRequisicoes();
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->BotaoSemFornecedor);
    EXPECT_EQ(
        Corpos("iniciar"),
        std::vector<std::string>{R"({"acao":"iniciar","fornecedorId":null,"fornecedorNome":""})"});
    EXPECT_EQ(Pagina->Modo, 1);

    // A refusal stays on the history with the client's text.
    Pagina->VoltarParaLista();
    Responder("iniciar", Resposta(400, R"({"ok":false,"erro":"Limite de compras."})"));
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->BotaoSemFornecedor);
    EXPECT_EQ(Pagina->Modo, 0);
    EXPECT_EQ(Aviso(), QStringLiteral("Limite de compras."));
}

TEST_F(EdicaoCompra, TrocarFornecedorPeloCabecalho) {
    AbrirCompraTeste();
    // Over an open payment panel the supplier choice takes the panel.
    Pagina->AbrirPagamento();
    Clicar(Pagina->CartoesPagamento, {100, 100});
    EXPECT_EQ(Pagina->FormaEscolhida, "dinheiro");
    Pagina->AbrirFornecedores(true);
    EXPECT_EQ(TituloPainel(), QStringLiteral("Trocar fornecedor"));
    EXPECT_EQ(Pagina->TarefaLateral, 2);
    EXPECT_FALSE(Pagina->PaginaPagamento->isVisible());
    Clicar(Pagina->ListaFornecedores, Linha(Pagina->ListaFornecedores, 1));
    EXPECT_EQ(Corpos("trocarFornecedor"),
              std::vector<std::string>{R"({"acao":"trocarFornecedor","compraId":"c1",)"
                                       R"("fornecedorId":"f2","fornecedorNome":"Sítio Águia"})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "f2");
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sítio Águia");
    EXPECT_TRUE(Corpos("iniciar").empty());
    // The next payment panel starts again with no method.
    Pagina->AbrirPagamento();
    EXPECT_EQ(Pagina->FormaEscolhida, "");
    Pagina->Painel->Fechar();

    // Without a supplier.
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->BotaoSemFornecedor);
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "");
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sem fornecedor");

    // Refused: nothing changes.
    Responder("trocarFornecedor", Resposta(400, R"({"ok":false,"erro":"Compra fechada."})"));
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->ListaFornecedores, Linha(Pagina->ListaFornecedores, 0));
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sem fornecedor");
    EXPECT_EQ(Aviso(), QStringLiteral("Compra fechada."));
}

TEST_F(EdicaoCompra, NovoFornecedorComConsultaDoCnpj) {
    Pagina->AbrirFornecedores(false);
    Pagina->CampoBuscaFornecedor->setText(QStringLiteral("  Distribuidora  "));
    Clicar(Pagina->BotaoCadastrarFornecedor);
    ASSERT_TRUE(Pagina->PaginaNovoFornecedor->isVisible());
    EXPECT_EQ(Pagina->CampoNomeFornecedor->text(), QStringLiteral("Distribuidora"));
    EXPECT_EQ(Pagina->CampoCnpj->window()->focusWidget(), Pagina->CampoCnpj);

    ResponderCnpj(Resposta(
        200, R"({"ok":true,"dados":{"nome":"DISTRIBUIDORA SOL LTDA","fantasia":"","situacao":)"
             R"("BAIXADA","ativa":false,"logradouro":"RUA DAS FLORES","numero":"12",)"
             R"("bairro":"CENTRO","cidade":"SÃO PAULO","uf":"SP"}})"));
    // The lookup runs at the 14th digit only, once.
    QTest::keyClicks(Pagina->CampoCnpj, QStringLiteral("11.222.333/0001-8"));
    EXPECT_EQ(ContarCnpj(), 0u);
    QTest::keyClicks(Pagina->CampoCnpj, QStringLiteral("1"));
    EXPECT_EQ(ContarCnpj(), 1u);
    QTest::keyClicks(Pagina->CampoCnpj, QStringLiteral("5"));
    EXPECT_EQ(ContarCnpj(), 1u);
    // The typed name stays; the empty address is filled; the inactive company is told.
    EXPECT_EQ(Pagina->CampoNomeFornecedor->text(), QStringLiteral("Distribuidora"));
    EXPECT_EQ(Pagina->CampoEndereco->text().toStdString(),
              CapitalizarNome("RUA DAS FLORES") + ", 12, " + CapitalizarNome("CENTRO") + ", " +
                  CapitalizarNome("SÃO PAULO") + "/SP");
    EXPECT_EQ(Pagina->AvisoFornecedor->text(),
              QStringLiteral("Atenção: na Receita esta empresa está \"BAIXADA\"."));
    EXPECT_EQ(Pagina->DicaCnpj->text(), QString());
    EXPECT_FALSE(Pagina->ConsultandoCnpj);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An empty name takes the trade name, else the company name; a filled address stays.
    Pagina->CampoNomeFornecedor->clear();
    Pagina->CampoEndereco->setText(QStringLiteral("Box 3"));
    ResponderCnpj(Resposta(200, R"({"ok":true,"dados":{"nome":"X LTDA","fantasia":"SOL",)"
                                R"("ativa":true,"logradouro":"RUA A"}})"));
    Pagina->CampoCnpj->setText(QStringLiteral("11222333000181"));
    EXPECT_EQ(Pagina->CampoNomeFornecedor->text().toStdString(), CapitalizarNome("SOL"));
    EXPECT_EQ(Pagina->CampoEndereco->text(), QStringLiteral("Box 3"));
    EXPECT_EQ(Pagina->AvisoFornecedor->text(), QString());

    // Any failure, the client's own refusal of the check digits included, says the same.
    for (const TRespostaSimulada& r :
         {Resposta(404, R"({"ok":false,"erro":"CNPJ não encontrado."})"), SemResposta(),
          Resposta(200, "nada")}) {
        ResponderCnpj(r);
        Pagina->CampoCnpj->clear();
        Pagina->CampoCnpj->setText(QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(Pagina->AvisoFornecedor->text(),
                  QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    }
    const size_t antes = ContarCnpj();
    Pagina->CampoCnpj->setText(QStringLiteral("11.222.333/0001-82"));
    EXPECT_EQ(ContarCnpj(), antes);
    EXPECT_EQ(Pagina->AvisoFornecedor->text(),
              QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    // A CPF starts no lookup.
    Pagina->CampoCnpj->setText(QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ContarCnpj(), antes);

    // "Voltar" keeps the list.
    Clicar(Pagina->BotaoVoltarFornecedor);
    EXPECT_TRUE(Pagina->PaginaFornecedores->isVisible());
    EXPECT_EQ(Pagina->CampoBuscaFornecedor->text(), QStringLiteral("  Distribuidora  "));
}

TEST_F(EdicaoCompra, CadastrarEUsarIniciaOuTrocaPelaTarefa) {
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->BotaoCadastrarFornecedor);
    Clicar(Pagina->BotaoCadastrarEUsar);
    EXPECT_EQ(Pagina->ErroFornecedor->text(),
              QStringLiteral("O nome do fornecedor é obrigatório."));
    EXPECT_TRUE(Corpos("criarFornecedor").empty());

    Pagina->CampoNomeFornecedor->setText(QStringLiteral(" Sol "));
    Pagina->CampoContato->setText(QStringLiteral("Ana"));
    Pagina->CampoEndereco->setText(QStringLiteral("Box 12"));
    Responder("criarFornecedor", Resposta(400, R"({"ok":false,"erro":"Já existe."})"));
    Clicar(Pagina->BotaoCadastrarEUsar);
    EXPECT_EQ(Pagina->ErroFornecedor->text(), QStringLiteral("Já existe."));
    EXPECT_TRUE(Pagina->PaginaNovoFornecedor->isVisible());

    Responder("criarFornecedor",
              Resposta(200, R"({"ok":true,"dado":{"id":"f9","nome":"Sol","contato":"Ana"}})"));
    Responder("iniciar", Resposta(200, R"({"ok":true,"dado":"c1"})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->BotaoCadastrarEUsar);
    EXPECT_EQ(Corpos("criarFornecedor"),
              std::vector<std::string>{R"({"acao":"criarFornecedor","nome":"Sol","cpfCnpj":"",)"
                                       R"("contato":"Ana","observacao":"Box 12"})"});
    EXPECT_EQ(Corpos("iniciar"),
              std::vector<std::string>{
                  R"({"acao":"iniciar","fornecedorId":"f9","fornecedorNome":"Sol"})"});
    EXPECT_EQ(Pagina->Fornecedores.back().Id, "f9");
    EXPECT_EQ(Pagina->Modo, 1);

    // Registered while changing the supplier: the open purchase gets it.
    Site->EsquecerRequisicoes();
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->BotaoCadastrarFornecedor);
    Pagina->CampoNomeFornecedor->setText(QStringLiteral("Sol"));
    Clicar(Pagina->BotaoCadastrarEUsar);
    EXPECT_TRUE(Corpos("iniciar").empty());
    EXPECT_EQ(Corpos("trocarFornecedor").size(), 1u);
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "f9");
}

// --- giving up and finalising

TEST_F(EdicaoCompra, DesistirDepoisDeConfirmar) {
    AbrirCompraTeste();
    Aceitar = false;
    Clicar(Pagina->BotaoDesistir);
    ASSERT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(Perguntas[0],
              (std::vector<QString>{
                  QStringLiteral("Desistir da compra"),
                  QStringLiteral("Desistir dessa compra? Ela fica no histórico como cancelada."),
                  QStringLiteral("Desistir"), QStringLiteral("Continuar comprando")}));
    EXPECT_TRUE(Corpos("fechar").empty());
    EXPECT_EQ(Pagina->Modo, 1);

    Aceitar = true;
    Responder("fechar", Resposta(400, R"({"ok":false,"erro":"Já finalizada."})"));
    Clicar(Pagina->BotaoDesistir);
    EXPECT_EQ(Aviso(), QStringLiteral("Já finalizada."));
    EXPECT_EQ(Pagina->Modo, 1);

    Responder("fechar", Resposta(200, R"({"ok":true})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->BotaoDesistir);
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"cancelada"})"});
    EXPECT_EQ(Pagina->Modo, 0);
}

TEST_F(EdicaoCompra, PagamentoSemItensNaoAbre) {
    Responder("carregar",
              Resposta(200, R"({"ok":true,"dado":{"id":"c1","status":"aberta","lista":[]}})"));
    Pagina->AbrirCompra("c1");
    Clicar(Pagina->BotaoFinalizar);
    EXPECT_EQ(Aviso(), QStringLiteral("Ponha pelo menos um produto antes de finalizar."));
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
}

TEST_F(EdicaoCompra, CartoesDoPagamentoEFiado) {
    AbrirCompraTeste("");
    Clicar(Pagina->BotaoFinalizar);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("Como foi paga?"));
    EXPECT_EQ(Pagina->TarefaLateral, 5);
    double data = 0;
    ASSERT_TRUE(Pagina->CampoVencimento->LerData(data));
    EXPECT_EQ(data, std::floor(ObterHojeServidor()) + 7);
    EXPECT_FALSE(Pagina->CampoVencimento->PainelCampo()->isVisible());
    EXPECT_EQ(Pagina->BotaoConfirmarPagamento->geometry(), QRect(166, 362, 270, 44));

    Clicar(Pagina->BotaoConfirmarPagamento);
    EXPECT_EQ(Pagina->ErroPagamento->text(), QStringLiteral("Escolha como a compra foi paga."));

    // Each card's zone chooses its method.
    const QPoint centros[5] = {{124, 100}, {335, 100}, {124, 194}, {335, 194}, {230, 274}};
    for (int k = 0; k < 5; ++k) {
        Clicar(Pagina->CartoesPagamento, centros[k]);
        EXPECT_EQ(Pagina->FormaEscolhida, FormasCompra[k]);
    }
    Clicar(Pagina->CartoesPagamento, {229, 120});  // between two cards
    EXPECT_EQ(Pagina->FormaEscolhida, "fiado");
    // Fiado without a supplier says so at once, and again on finishing.
    const QString semFornecedor =
        QStringLiteral("Compra fiado precisa de fornecedor: volte e toque em trocar.");
    EXPECT_EQ(Pagina->ErroPagamento->text(), semFornecedor);
    EXPECT_TRUE(Pagina->CampoVencimento->PainelCampo()->isVisible());
    EXPECT_TRUE(Pagina->NotaPagamento->isVisible());
    EXPECT_EQ(Pagina->BotaoConfirmarPagamento->geometry(), QRect(166, 482, 270, 44));
    Pagina->ErroPagamento->clear();
    Clicar(Pagina->BotaoConfirmarPagamento);
    EXPECT_EQ(Pagina->ErroPagamento->text(), semFornecedor);
    // Another method takes that text away.
    Clicar(Pagina->CartoesPagamento, centros[3]);
    EXPECT_EQ(Pagina->ErroPagamento->text(), QString());
    EXPECT_FALSE(Pagina->CampoVencimento->PainelCampo()->isVisible());
    EXPECT_TRUE(Corpos("fechar").empty());
}

TEST_F(EdicaoCompra, FinalizarFiadoConfereAData) {
    AbrirCompraTeste("f1");
    Pagina->AbrirPagamento();
    Clicar(Pagina->CartoesPagamento, {230, 274});
    ASSERT_EQ(Pagina->FormaEscolhida, "fiado");
    EXPECT_EQ(Pagina->ErroPagamento->text(), QString());
    const double hoje = std::floor(ObterHojeServidor());
    struct TCaso {
        QString Texto;
        const char* Erro;
    };
    const TCaso casos[] = {
        {QString(), "Fiado: escolha a data de vencimento."},
        {QStringLiteral("31/02/2030"), "Fiado: escolha a data de vencimento."},
        {ParaQString(FormatarDataHora(hoje - 1, "dd/mm/yyyy")),
         "O vencimento não pode ser antes de hoje."},
    };
    for (const TCaso& c : casos) {
        Pagina->CampoVencimento->Edicao()->setText(c.Texto);
        Clicar(Pagina->BotaoConfirmarPagamento);
        EXPECT_EQ(Pagina->ErroPagamento->text(), QString::fromUtf8(c.Erro))
            << c.Texto.toStdString();
    }
    EXPECT_TRUE(Corpos("fechar").empty());

    // Refused by the server: the text in the panel, which stays.
    Pagina->CampoVencimento->DefinirData(hoje);
    Responder("fechar", Resposta(400, R"({"ok":false,"erro":"Fornecedor inativo."})"));
    Clicar(Pagina->BotaoConfirmarPagamento);
    EXPECT_EQ(Pagina->ErroPagamento->text(), QStringLiteral("Fornecedor inativo."));
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // Today is accepted.
    Responder("fechar", Resposta(200, R"({"ok":true})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->BotaoConfirmarPagamento);
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"finalizada",)"
                                       R"("forma":"fiado","vencimento":")" +
                                       FormatarDataHora(hoje, "yyyy-mm-dd") + R"("})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Modo, 0);
    EXPECT_EQ(Aviso(), QStringLiteral("Compra finalizada."));
    EXPECT_EQ(Pagina->RotuloAviso->palette().color(QPalette::WindowText).name(),
              QStringLiteral("#15803d"));

    // Another method sends no due date.
    AbrirCompraTeste("f1");
    Pagina->AbrirPagamento();
    Clicar(Pagina->CartoesPagamento, {335, 194});
    Clicar(Pagina->BotaoConfirmarPagamento);
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"finalizada",)"
                                       R"("forma":"pix"})"});
}

}  // namespace teste_edicaocompra
