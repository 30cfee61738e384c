// A purchase worked on through the shopping-list page over the site stand-in: the supplier
// choice (filter, new supplier with the CNPJ lookup, start or change), giving up, the payment
// panel and its checks, the product search, the packaging page, the lines with their in-place
// edits and the undoing of a refused change, and the price timeline.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "purchasing/ucompras_demo.h"
#include "purchasing/ulistacompra_embalagem.h"
#include "purchasing/ulistacompra_fornecedor.h"
#include "purchasing/ulistacompra_historico.h"
#include "purchasing/ulistacompra_pagamento.h"
#include "purchasing/ulistacomprapg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace teste_edicaocompra {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoCompras = "/api/pdv/compras";
// Path of the CNPJ lookup, answered with the single reply set by ResponderCnpj and counted by
// ContarCnpj.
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

// Three suppliers: one with only a contact, one with only a document and one with neither, which
// the list shows as a blank subtitle.
const char* const kFornecedores =
    R"({"ok":true,"dado":[{"id":"f1","nome":"BOA SAFRA","cpfCnpj":"","contato":"(11) 9999"},)"
    R"({"id":"f2","nome":"Sítio Águia","cpfCnpj":"12.345","contato":""},)"
    R"({"id":"f3","nome":"Ceasa","cpfCnpj":"","contato":""}]})";

class EdicaoCompra : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        // The handler reads FRespostas under FTrava, the same lock Responder takes when a test
        // changes a reply.
        Site->ResponderCom("POST", kCaminhoCompras, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            const auto achada = FRespostas.find(AcaoDoCorpo(r.Corpo));
            return achada != FRespostas.end() ? achada->second : Resposta(200, R"({"ok":true})");
        });
        Site->ResponderCom("POST", kCaminhoCnpj, [this](const TRequisicaoRecebida&) {
            std::lock_guard trava(FTrava);
            return FCnpj;
        });
        // Default replies: an empty purchase list, the three suppliers and the open purchase with
        // supplier f1.
        Responder("listar", Resposta(200, R"({"ok":true,"dado":[]})"));
        Responder("fornecedores", Resposta(200, kFornecedores));
        Responder("carregar", Resposta(200, CompraAberta("f1")));
        Pagina = std::make_unique<TPaginaListaCompra>();
        // Opening a link only reports success, so nothing outside the test is launched.
        Pagina->AbrirEndereco = [](const QUrl&) { return true; };
        // Every question is stored as title, message, ok label and cancel label, and answered with
        // the current Aceitar.
        Pagina->Perguntar = [this](const QString& titulo, const QString& mensagem,
                                   const QString& ok, const QString& cancelar) {
            Perguntas.push_back({titulo, mensagem, ok, cancelar});
            return Aceitar;
        };
        // A fixed 1100 × 800, so every test lays the page out at the same size before clicking at
        // pixel positions.
        Pagina->resize(1100, 800);
        Pagina->show();
        Pagina->Ativar();
    }
    void TearDown() override {
        Pagina.reset();
        TTesteBackend::TearDown();
    }
    // Replaces the reply for one action; a test switches from a refusal to a success by calling it
    // again.
    void Responder(const std::string& acao, TRespostaSimulada resposta) {
        std::lock_guard trava(FTrava);
        FRespostas[acao] = std::move(resposta);
    }
    // Until a test sets one, a lookup gets the default 500 reply with body "x".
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
    // Loads purchase c1 with the given supplier and forgets the requests made while opening, so a
    // later Corpos sees only the test's own actions.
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
    // Integer midpoint of a rectangle: Esquerda 10, Direita 30, Topo 0, Baixo 38 gives (20, 19).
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
    // One entry per question asked, in the order title, message, ok label, cancel label.
    std::vector<std::vector<QString>> Perguntas;
    // The answer every question gets; a test sets it false to see an action stopped at the
    // question.
    bool Aceitar = true;

private:
    std::mutex FTrava;
    std::map<std::string, TRespostaSimulada> FRespostas;
    TRespostaSimulada FCnpj = Resposta(500, "x");
};

// --- suppliers

TEST_F(EdicaoCompra, FornecedoresFiltradosEmQualquerCaixaSemDobrarAcentos) {
    // false opens the choice for a new purchase, side task 1; true, as in the next test, opens the
    // change of supplier, task 2.
    Pagina->AbrirFornecedores(false);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("De quem você vai comprar?"));
    EXPECT_EQ(Pagina->TarefaLateral, 1);
    EXPECT_TRUE(Pagina->FolhaFornecedor->PaginaFornecedores->isVisible());
    TListView* lista = Pagina->FolhaFornecedor->ListaFornecedores;
    ASSERT_EQ(lista->Items.Count(), 3);
    // Subtitles: f1's contact, f2's document, and a single space for f3, which has neither.
    EXPECT_EQ(lista->Items[0]->Subtitulo, QStringLiteral("(11) 9999"));
    EXPECT_EQ(lista->Items[1]->Subtitulo, QStringLiteral("12.345"));
    EXPECT_EQ(lista->Items[2]->Subtitulo, QStringLiteral(" "));

    struct TCaso {
        const char* Texto;
        std::vector<int> Linhas;
    };
    // Matching ignores case and surrounding spaces but not accents: "ÁGU" finds "Sítio Águia"
    // while "agu" finds nothing; an empty text and "a" keep all three.
    const TCaso casos[] = {
        {"safra", {0}}, {"  Boa ", {0}}, {"ÁGU", {1}},
        {"agu", {}},    {"", {0, 1, 2}}, {"a", {0, 1, 2}},
    };
    for (const TCaso& c : casos) {
        Pagina->FolhaFornecedor->CampoBuscaFornecedor->setText(QString::fromUtf8(c.Texto));
        EXPECT_EQ(Pagina->FolhaFornecedor->FornecedoresFiltrados, c.Linhas) << c.Texto;
        if (c.Linhas.empty()) {
            // No match leaves one placeholder row rather than an empty list.
            ASSERT_EQ(lista->Items.Count(), 1);
            EXPECT_EQ(lista->Items[0]->Caption, QStringLiteral("Nenhum fornecedor com esse nome."));
        } else {
            EXPECT_EQ(lista->Items.Count(), static_cast<int>(c.Linhas.size()));
        }
    }
    // The "nothing found" row does nothing.
    Pagina->FolhaFornecedor->CampoBuscaFornecedor->setText(QStringLiteral("zzz"));
    // The placeholder is row 0; clicking it starts no purchase and leaves the panel open.
    Clicar(lista, Linha(lista, 0));
    EXPECT_TRUE(Corpos("iniciar").empty());
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // A failed list opens nothing.
    Pagina->Painel->Fechar();
    Responder("fornecedores", Resposta(400, R"({"ok":false,"erro":"Sem acesso."})"));
    Pagina->AbrirFornecedores(false);
    // A failed supplier list leaves the panel closed and shows the client's error after a fixed
    // prefix.
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Aviso(), QStringLiteral("Não consegui carregar os fornecedores: Sem acesso."));
}

TEST_F(EdicaoCompra, FornecedorEscolhidoIniciaACompraOuSemFornecedor) {
    Responder("iniciar", Resposta(200, R"({"ok":true,"dado":"c1"})"));
    Pagina->AbrirFornecedores(false);
    Pagina->FolhaFornecedor->CampoBuscaFornecedor->setText(QStringLiteral("safra"));
    Clicar(Pagina->FolhaFornecedor->ListaFornecedores,
           Linha(Pagina->FolhaFornecedor->ListaFornecedores, 0));
    // The body carries the supplier's id and its name as listed, upper case included.
    ASSERT_EQ(Corpos("iniciar"),
              std::vector<std::string>{
                  R"({"acao":"iniciar","fornecedorId":"f1","fornecedorNome":"BOA SAFRA"})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // Starting moves Modo from 0 to 1 and closes the panel.
    EXPECT_EQ(Pagina->Modo, 1);
    EXPECT_TRUE(Pagina->CompraAberta());

    Pagina->VoltarParaLista();
    // Back on the list with the requests forgotten, so the next check sees only the new start.
    Site->EsquecerRequisicoes();
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->FolhaFornecedor->BotaoSemFornecedor);
    // Starting without a supplier sends a null id and an empty name.
    EXPECT_EQ(
        Corpos("iniciar"),
        std::vector<std::string>{R"({"acao":"iniciar","fornecedorId":null,"fornecedorNome":""})"});
    EXPECT_EQ(Pagina->Modo, 1);

    // A refusal stays on the history with the client's text.
    Pagina->VoltarParaLista();
    Responder("iniciar", Resposta(400, R"({"ok":false,"erro":"Limite de compras."})"));
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->FolhaFornecedor->BotaoSemFornecedor);
    // The refusal leaves Modo at 0 and shows the server's message as the notice.
    EXPECT_EQ(Pagina->Modo, 0);
    EXPECT_EQ(Aviso(), QStringLiteral("Limite de compras."));
}

TEST_F(EdicaoCompra, TrocarFornecedorPeloCabecalho) {
    AbrirCompraTeste();
    // Over an open payment panel the supplier choice takes the panel.
    Pagina->AbrirPagamento();
    // A click at (100, 100) chooses dinheiro, set here so the reset after the change can be seen.
    Clicar(Pagina->FolhaPagamento->CartoesPagamento, {100, 100});
    EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "dinheiro");
    // The change of supplier takes over the panel already open for payment and hides the payment
    // page.
    Pagina->AbrirFornecedores(true);
    EXPECT_EQ(TituloPainel(), QStringLiteral("Trocar fornecedor"));
    EXPECT_EQ(Pagina->TarefaLateral, 2);
    EXPECT_FALSE(Pagina->FolhaPagamento->PaginaPagamento->isVisible());
    Clicar(Pagina->FolhaFornecedor->ListaFornecedores,
           Linha(Pagina->FolhaFornecedor->ListaFornecedores, 1));
    // A change sends trocarFornecedor with the purchase id, never iniciar, and updates the
    // purchase's summary locally.
    EXPECT_EQ(Corpos("trocarFornecedor"),
              std::vector<std::string>{R"({"acao":"trocarFornecedor","compraId":"c1",)"
                                       R"("fornecedorId":"f2","fornecedorNome":"Sítio Águia"})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "f2");
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sítio Águia");
    EXPECT_TRUE(Corpos("iniciar").empty());
    // The next payment panel starts again with no method.
    Pagina->AbrirPagamento();
    // After a change of supplier, the payment panel opens with no method chosen.
    EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "");
    Pagina->Painel->Fechar();

    // Without a supplier.
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->FolhaFornecedor->BotaoSemFornecedor);
    // Without a supplier the id is empty and the name shown is "Sem fornecedor".
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "");
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sem fornecedor");

    // Refused: nothing changes.
    Responder("trocarFornecedor", Resposta(400, R"({"ok":false,"erro":"Compra fechada."})"));
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->FolhaFornecedor->ListaFornecedores,
           Linha(Pagina->FolhaFornecedor->ListaFornecedores, 0));
    // A refused change keeps the earlier supplier and shows the server's message.
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorNome, "Sem fornecedor");
    EXPECT_EQ(Aviso(), QStringLiteral("Compra fechada."));
}

TEST_F(EdicaoCompra, NovoFornecedorComConsultaDoCnpj) {
    Pagina->AbrirFornecedores(false);
    Pagina->FolhaFornecedor->CampoBuscaFornecedor->setText(QStringLiteral("  Distribuidora  "));
    // The search text goes into the new supplier's name with surrounding spaces trimmed, and the
    // focus moves to the CNPJ field.
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarFornecedor);
    ASSERT_TRUE(Pagina->FolhaFornecedor->PaginaNovoFornecedor->isVisible());
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoNomeFornecedor->text(),
              QStringLiteral("Distribuidora"));
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoCnpj->window()->focusWidget(),
              Pagina->FolhaFornecedor->CampoCnpj);

    ResponderCnpj(Resposta(
        200, R"({"ok":true,"dados":{"nome":"DISTRIBUIDORA SOL LTDA","fantasia":"","situacao":)"
             R"("BAIXADA","ativa":false,"logradouro":"RUA DAS FLORES","numero":"12",)"
             R"("bairro":"CENTRO","cidade":"SÃO PAULO","uf":"SP"}})"));
    // The lookup runs at the 14th digit only, once.
    QTest::keyClicks(Pagina->FolhaFornecedor->CampoCnpj, QStringLiteral("11.222.333/0001-8"));
    // Thirteen digits so far: no lookup yet.
    EXPECT_EQ(ContarCnpj(), 0u);
    QTest::keyClicks(Pagina->FolhaFornecedor->CampoCnpj, QStringLiteral("1"));
    // The fourteenth digit sends exactly one lookup; the fifteenth sends none more.
    EXPECT_EQ(ContarCnpj(), 1u);
    QTest::keyClicks(Pagina->FolhaFornecedor->CampoCnpj, QStringLiteral("5"));
    EXPECT_EQ(ContarCnpj(), 1u);
    // The typed name stays; the empty address is filled; the inactive company is told.
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoNomeFornecedor->text(),
              QStringLiteral("Distribuidora"));
    // The lookup fills only what is empty: the typed name stays, and the address is built from
    // street, number, district and city, each through CapitalizarNome, then "/" and the state.
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoEndereco->text().toStdString(),
              CapitalizarNome("RUA DAS FLORES") + ", 12, " + CapitalizarNome("CENTRO") + ", " +
                  CapitalizarNome("SÃO PAULO") + "/SP");
    // With ativa false, the warning quotes the situacao text.
    EXPECT_EQ(Pagina->FolhaFornecedor->AvisoFornecedor->text(),
              QStringLiteral("Atenção: na Receita esta empresa está \"BAIXADA\"."));
    EXPECT_EQ(Pagina->FolhaFornecedor->DicaCnpj->text(), QString());
    // Once the reply is in, the lookup flag is cleared and no override cursor is left set.
    EXPECT_FALSE(Pagina->FolhaFornecedor->ConsultandoCnpj);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An empty name takes the trade name, else the company name; a filled address stays.
    Pagina->FolhaFornecedor->CampoNomeFornecedor->clear();
    Pagina->FolhaFornecedor->CampoEndereco->setText(QStringLiteral("Box 3"));
    ResponderCnpj(Resposta(200, R"({"ok":true,"dados":{"nome":"X LTDA","fantasia":"SOL",)"
                                R"("ativa":true,"logradouro":"RUA A"}})"));
    Pagina->FolhaFornecedor->CampoCnpj->setText(QStringLiteral("11222333000181"));
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoNomeFornecedor->text().toStdString(),
              CapitalizarNome("SOL"));
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoEndereco->text(), QStringLiteral("Box 3"));
    EXPECT_EQ(Pagina->FolhaFornecedor->AvisoFornecedor->text(), QString());

    // Any failure, the client's own refusal of the check digits included, says the same.
    for (const TRespostaSimulada& r :
         {Resposta(404, R"({"ok":false,"erro":"CNPJ não encontrado."})"), SemResposta(),
          Resposta(200, "nada")}) {
        ResponderCnpj(r);
        // Clearing first makes each pass enter the number into an empty field.
        Pagina->FolhaFornecedor->CampoCnpj->clear();
        Pagina->FolhaFornecedor->CampoCnpj->setText(QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(Pagina->FolhaFornecedor->AvisoFornecedor->text(),
                  QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    }
    const size_t antes = ContarCnpj();
    // A last digit of 2 instead of 1 fails the client's own check, so no request goes out and the
    // same text shows.
    Pagina->FolhaFornecedor->CampoCnpj->setText(QStringLiteral("11.222.333/0001-82"));
    EXPECT_EQ(ContarCnpj(), antes);
    EXPECT_EQ(Pagina->FolhaFornecedor->AvisoFornecedor->text(),
              QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    // A CPF starts no lookup.
    Pagina->FolhaFornecedor->CampoCnpj->setText(QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ContarCnpj(), antes);

    // "Voltar" keeps the list.
    Clicar(Pagina->FolhaFornecedor->BotaoVoltarFornecedor);
    // Back to the list with the search text as typed, spaces included.
    EXPECT_TRUE(Pagina->FolhaFornecedor->PaginaFornecedores->isVisible());
    EXPECT_EQ(Pagina->FolhaFornecedor->CampoBuscaFornecedor->text(),
              QStringLiteral("  Distribuidora  "));
}

TEST_F(EdicaoCompra, CadastrarEUsarIniciaOuTrocaPelaTarefa) {
    Pagina->AbrirFornecedores(false);
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarFornecedor);
    // An empty name is refused locally, with no request sent.
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarEUsar);
    EXPECT_EQ(Pagina->FolhaFornecedor->ErroFornecedor->text(),
              QStringLiteral("O nome do fornecedor é obrigatório."));
    EXPECT_TRUE(Corpos("criarFornecedor").empty());

    // The name is sent trimmed, and the address field goes as observacao.
    Pagina->FolhaFornecedor->CampoNomeFornecedor->setText(QStringLiteral(" Sol "));
    Pagina->FolhaFornecedor->CampoContato->setText(QStringLiteral("Ana"));
    Pagina->FolhaFornecedor->CampoEndereco->setText(QStringLiteral("Box 12"));
    Responder("criarFornecedor", Resposta(400, R"({"ok":false,"erro":"Já existe."})"));
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarEUsar);
    // A refused registration shows the server's text and stays on the new-supplier form.
    EXPECT_EQ(Pagina->FolhaFornecedor->ErroFornecedor->text(), QStringLiteral("Já existe."));
    EXPECT_TRUE(Pagina->FolhaFornecedor->PaginaNovoFornecedor->isVisible());

    Responder("criarFornecedor",
              Resposta(200, R"({"ok":true,"dado":{"id":"f9","nome":"Sol","contato":"Ana"}})"));
    Responder("iniciar", Resposta(200, R"({"ok":true,"dado":"c1"})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarEUsar);
    // After the supplier is created, the purchase starts with the id from the reply, and the new
    // supplier is appended to the list.
    EXPECT_EQ(Corpos("criarFornecedor"),
              std::vector<std::string>{R"({"acao":"criarFornecedor","nome":"Sol","cpfCnpj":"",)"
                                       R"("contato":"Ana","observacao":"Box 12"})"});
    EXPECT_EQ(Corpos("iniciar"),
              std::vector<std::string>{
                  R"({"acao":"iniciar","fornecedorId":"f9","fornecedorNome":"Sol"})"});
    EXPECT_EQ(Pagina->FolhaFornecedor->Fornecedores.back().Id, "f9");
    EXPECT_EQ(Pagina->Modo, 1);

    // Registered while changing the supplier: the open purchase gets it.
    Site->EsquecerRequisicoes();
    // Opened to change the supplier, the same button swaps it on the open purchase instead of
    // starting another.
    Pagina->AbrirFornecedores(true);
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarFornecedor);
    Pagina->FolhaFornecedor->CampoNomeFornecedor->setText(QStringLiteral("Sol"));
    Clicar(Pagina->FolhaFornecedor->BotaoCadastrarEUsar);
    EXPECT_TRUE(Corpos("iniciar").empty());
    EXPECT_EQ(Corpos("trocarFornecedor").size(), 1u);
    EXPECT_EQ(Pagina->Compra.Resumo.FornecedorId, "f9");
}

// --- giving up and finalising

TEST_F(EdicaoCompra, DesistirDepoisDeConfirmar) {
    AbrirCompraTeste();
    // Refused at the question: nothing is sent and the purchase stays open.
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
    // A server refusal shows its message and keeps Modo 1.
    Responder("fechar", Resposta(400, R"({"ok":false,"erro":"Já finalizada."})"));
    Clicar(Pagina->BotaoDesistir);
    EXPECT_EQ(Aviso(), QStringLiteral("Já finalizada."));
    EXPECT_EQ(Pagina->Modo, 1);

    Responder("fechar", Resposta(200, R"({"ok":true})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->BotaoDesistir);
    // Accepted: giving up sends fechar with como "cancelada" and returns to Modo 0.
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"cancelada"})"});
    EXPECT_EQ(Pagina->Modo, 0);
}

TEST_F(EdicaoCompra, PagamentoSemItensNaoAbre) {
    Responder("carregar",
              Resposta(200, R"({"ok":true,"dado":{"id":"c1","status":"aberta","lista":[]}})"));
    Pagina->AbrirCompra("c1");
    // A purchase with no lines shows the notice and opens no payment panel.
    Clicar(Pagina->BotaoFinalizar);
    EXPECT_EQ(Aviso(), QStringLiteral("Ponha pelo menos um produto antes de finalizar."));
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
}

TEST_F(EdicaoCompra, CartoesDoPagamentoEFiado) {
    // A purchase without a supplier, so the fiado check can fire.
    AbrirCompraTeste("");
    Clicar(Pagina->BotaoFinalizar);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("Como foi paga?"));
    EXPECT_EQ(Pagina->TarefaLateral, 5);
    double data = 0;
    ASSERT_TRUE(Pagina->FolhaPagamento->CampoVencimento->LerData(data));
    // The due date starts at the server's day plus 7, with its time part dropped, and its field
    // stays hidden until fiado is chosen.
    EXPECT_EQ(data, std::floor(ObterHojeServidor()) + 7);
    EXPECT_FALSE(Pagina->FolhaPagamento->CampoVencimento->PainelCampo()->isVisible());
    // Without the due-date field the confirm button sits higher than after fiado is chosen, 362
    // against 482.
    EXPECT_EQ(Pagina->FolhaPagamento->BotaoConfirmarPagamento->geometry(),
              QRect(166, 362, 270, 44));

    // Confirming with no method sends nothing and asks for one.
    Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(),
              QStringLiteral("Escolha como a compra foi paga."));

    // Each card's zone chooses its method.
    const QPoint centros[5] = {{124, 100}, {335, 100}, {124, 194}, {335, 194}, {230, 274}};
    for (int k = 0; k < 5; ++k) {
        Clicar(Pagina->FolhaPagamento->CartoesPagamento, centros[k]);
        EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, FormasCompra[k]);
    }
    // A click in the gap changes nothing, so the choice stays on the last card, FormasCompra[4],
    // which the next line shows is fiado.
    Clicar(Pagina->FolhaPagamento->CartoesPagamento, {229, 120});  // between two cards
    EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "fiado");
    // Fiado without a supplier says so at once, and again on finishing.
    const QString semFornecedor =
        QStringLiteral("Compra fiado precisa de fornecedor: volte e toque em trocar.");
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), semFornecedor);
    EXPECT_TRUE(Pagina->FolhaPagamento->CampoVencimento->PainelCampo()->isVisible());
    EXPECT_TRUE(Pagina->FolhaPagamento->NotaPagamento->isVisible());
    EXPECT_EQ(Pagina->FolhaPagamento->BotaoConfirmarPagamento->geometry(),
              QRect(166, 482, 270, 44));
    // Cleared so the next check shows that confirming sets the text again.
    Pagina->FolhaPagamento->ErroPagamento->clear();
    Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), semFornecedor);
    // Another method takes that text away.
    Clicar(Pagina->FolhaPagamento->CartoesPagamento, centros[3]);
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), QString());
    EXPECT_FALSE(Pagina->FolhaPagamento->CampoVencimento->PainelCampo()->isVisible());
    EXPECT_TRUE(Corpos("fechar").empty());
}

TEST_F(EdicaoCompra, FinalizarFiadoConfereAData) {
    AbrirCompraTeste("f1");
    Pagina->AbrirPagamento();
    // The fifth card is fiado; with supplier f1 no error shows.
    Clicar(Pagina->FolhaPagamento->CartoesPagamento, {230, 274});
    ASSERT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "fiado");
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), QString());
    const double hoje = std::floor(ObterHojeServidor());
    struct TCaso {
        QString Texto;
        const char* Erro;
    };
    // An empty date and 31/02/2030, which is no real date, both count as not chosen; yesterday is
    // refused as before today.
    const TCaso casos[] = {
        {QString(), "Fiado: escolha a data de vencimento."},
        {QStringLiteral("31/02/2030"), "Fiado: escolha a data de vencimento."},
        {ParaQString(FormatarDataHora(hoje - 1, "dd/mm/yyyy")),
         "O vencimento não pode ser antes de hoje."},
    };
    for (const TCaso& c : casos) {
        Pagina->FolhaPagamento->CampoVencimento->Edicao()->setText(c.Texto);
        Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
        EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), QString::fromUtf8(c.Erro))
            << c.Texto.toStdString();
    }
    // None of the refused dates sent anything.
    EXPECT_TRUE(Corpos("fechar").empty());

    // Refused by the server: the text in the panel, which stays.
    Pagina->FolhaPagamento->CampoVencimento->DefinirData(hoje);
    Responder("fechar", Resposta(400, R"({"ok":false,"erro":"Fornecedor inativo."})"));
    Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
    // A server refusal shows in the panel's own error text, not in the page notice, and the panel
    // stays open.
    EXPECT_EQ(Pagina->FolhaPagamento->ErroPagamento->text(), QStringLiteral("Fornecedor inativo."));
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // Today is accepted.
    Responder("fechar", Resposta(200, R"({"ok":true})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
    // Today passes, and the due date is sent as year-month-day.
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"finalizada",)"
                                       R"("forma":"fiado","vencimento":")" +
                                       FormatarDataHora(hoje, "yyyy-mm-dd") + R"("})"});
    // Success closes the panel, returns to Modo 0 and shows the notice in the colour checked next.
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Modo, 0);
    EXPECT_EQ(Aviso(), QStringLiteral("Compra finalizada."));
    EXPECT_EQ(Pagina->RotuloAviso->palette().color(QPalette::WindowText).name(),
              QStringLiteral("#15803d"));

    // Another method sends no due date.
    AbrirCompraTeste("f1");
    Pagina->AbrirPagamento();
    // The fourth card is pix, and a method other than fiado sends no vencimento key.
    Clicar(Pagina->FolhaPagamento->CartoesPagamento, {335, 194});
    Clicar(Pagina->FolhaPagamento->BotaoConfirmarPagamento);
    EXPECT_EQ(Corpos("fechar"),
              std::vector<std::string>{R"({"acao":"fechar","compraId":"c1","como":"finalizada",)"
                                       R"("forma":"pix"})"});
}

// --- product search, packaging and lines

const char* const kMangas =
    R"({"ok":true,"dado":[{"id":"p5","nome":"Manga","codigo":"789","unidade":"KG",)"
    R"("ultima":{"preco":72,"conteudo":18,"embalagem":"Caixa 18 kg","fornecedor":"Boa Safra",)"
    R"("quando":"2025-03-10"},"embalagens":[{"id":"e1","nome":"Caixa 18 kg","conteudo":18},)"
    R"({"id":"e2","nome":"Saco","conteudo":20}]},)"
    R"({"id":"p3","nome":"Manga rosa","codigo":"","unidade":"UN","embalagens":[]}]})";

TEST_F(EdicaoCompra, BuscaEsperaADigitacaoEMostraAsLinhas) {
    AbrirCompraTeste();
    Responder("buscar", Resposta(200, kMangas));
    // Each key starts the 250 ms timer, and nothing is sent while it waits.
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral("ma"));
    EXPECT_TRUE(Pagina->TimerBusca->isActive());
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral("n"));
    EXPECT_TRUE(Pagina->TimerBusca->isActive());
    EXPECT_EQ(Pagina->TimerBusca->interval(), 250);
    EXPECT_TRUE(Corpos("buscar").empty());
    // Called directly instead of waiting for the timer; the term sent is the field's text, "man".
    Pagina->PesquisarProdutos();  // what the timer runs
    EXPECT_EQ(Corpos("buscar"), std::vector<std::string>{R"({"acao":"buscar","termo":"man"})"});
    EXPECT_FALSE(Pagina->TimerBusca->isActive());
    TListView* lista = Pagina->ListaResultados;
    ASSERT_FALSE(lista->isHidden());
    ASSERT_EQ(lista->Items.Count(), 2);
    // A product with a code shows it after the name; one without a code shows the name alone.
    EXPECT_EQ(lista->Items[0]->Caption, QStringLiteral("Manga  ·  789"));
    TUltimaCompra u = Pagina->Resultados[0].Ultima;
    // A product with a last purchase shows its price, date, supplier and all its packagings; one
    // never bought says so.
    EXPECT_EQ(lista->Items[0]->Subtitulo.toStdString(),
              "Última compra " + FormatarUltimaCompra(u, "KG") +
                  " em 10/03/25 · Boa Safra · Caixa 18 kg, Saco");
    EXPECT_EQ(lista->Items[1]->Caption, QStringLiteral("Manga rosa"));
    EXPECT_EQ(lista->Items[1]->Subtitulo, QStringLiteral("Nunca comprado por aqui"));
    EXPECT_EQ(lista->geometry().top(), 196 - 26);

    // Emptying the text hides the drop-down; Esc empties the text.
    Pagina->CampoBusca->clear();
    EXPECT_TRUE(lista->isHidden());
    EXPECT_TRUE(Pagina->Resultados.empty());
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral("xyz"));
    Responder("buscar", Resposta(200, R"({"ok":true,"dado":[]})"));
    Pagina->PesquisarProdutos();
    // No match leaves one placeholder row, and Return on it opens nothing.
    ASSERT_EQ(lista->Items.Count(), 1);
    EXPECT_EQ(lista->Items[0]->Caption, QStringLiteral("Nenhum produto com esse nome."));
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);  // nothing to choose
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // Escape empties the field and hides the drop-down.
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Escape);
    EXPECT_EQ(Pagina->CampoBusca->text(), QString());
    EXPECT_TRUE(lista->isHidden());

    // A failed search says why.
    Responder("buscar", Resposta(500, R"({"ok":false,"erro":"Busca fora do ar."})"));
    Pagina->CampoBusca->setText(QStringLiteral("ma"));
    Pagina->PesquisarProdutos();
    // A failed search shows the server's message as the notice.
    EXPECT_EQ(Aviso(), QStringLiteral("Busca fora do ar."));

    // Leaving the purchase stops a pending search: it never opens over the history.
    Pagina->CampoBusca->setText(QStringLiteral("man"));
    EXPECT_TRUE(Pagina->TimerBusca->isActive());
    Pagina->VoltarParaLista();
    EXPECT_FALSE(Pagina->TimerBusca->isActive());
    Site->EsquecerRequisicoes();
    Pagina->PesquisarProdutos();
    EXPECT_TRUE(Corpos("buscar").empty());
    EXPECT_TRUE(lista->isHidden());
}

TEST_F(EdicaoCompra, EmbalagemEscolhidaPoeALinhaEAbreOPreco) {
    AbrirCompraTeste();
    Responder("buscar", Resposta(200, kMangas));
    Responder("adicionar", Resposta(200, R"({"ok":true,"dado":"i9"})"));
    Pagina->CampoBusca->setText(QStringLiteral("banana"));
    Pagina->PesquisarProdutos();
    // Return picks the first result, Manga, clears the search and opens its packaging panel, side
    // task 4.
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("Manga"));
    EXPECT_EQ(Pagina->TarefaLateral, 4);
    EXPECT_EQ(Pagina->CampoBusca->text(), QString());
    EXPECT_TRUE(Pagina->ListaResultados->isHidden());
    // With packagings: the add button, under the three cards.
    EXPECT_TRUE(Pagina->FolhaEmbalagem->PainelNovaEmbalagem->isHidden());
    EXPECT_EQ(Pagina->FolhaEmbalagem->BotaoNovaEmbalagem->geometry(),
              QRect(24, 2 * 74 + 120, 412, 44));
    EXPECT_EQ(Pagina->FolhaEmbalagem->CartoesEmbalagem->height(), 2 * 74 + 114);

    // Clicking the first card adds the product in Caixa 18 kg with quantity 1 and price 0.
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {100, 72});
    EXPECT_EQ(Corpos("adicionar"),
              std::vector<std::string>{
                  R"({"acao":"adicionar","compraId":"c1","produto":{"id":"p5","nome":"Manga",)"
                  R"("unidade":"KG"},"embalagem":{"id":"e1","nome":"Caixa 18 kg","conteudo":18},)"
                  R"("quantidade":1,"preco":0})"});
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // The line is added locally with the id from the reply, i9, and keeps the last purchase price
    // 72 from the search.
    ASSERT_EQ(Pagina->Compra.Itens.size(), 3u);
    const TItemCompra& nova = Pagina->Compra.Itens[2];
    EXPECT_EQ(nova.Id, "i9");
    EXPECT_EQ(nova.EmbalagemId, "e1");
    EXPECT_EQ(nova.Conteudo, 18);
    EXPECT_EQ(nova.Quantidade, 1);
    EXPECT_EQ(nova.Ultima.Preco, 72);
    EXPECT_EQ(Pagina->Compra.Resumo.QtdItens, 3);
    // The price edit sits on the new line's price box.
    ASSERT_TRUE(Pagina->EdicaoAberta());
    EXPECT_EQ(Pagina->EdicaoTipo, kZonaPreco);
    EXPECT_EQ(Pagina->EdicaoIndice, 2);
    EXPECT_EQ(Pagina->CampoEdicao->text(), QString());
    TRetangulo zona;
    ASSERT_TRUE(Pagina->Vista->AcharZona(kZonaPreco, 2, zona));
    // The edit's frame sits on the price zone, moved up by the view's scroll, 34 pixels high.
    EXPECT_EQ(Pagina->CampoEdicao->parentWidget()->geometry(),
              QRect(zona.Esquerda, zona.Topo - Pagina->Vista->Rolagem(),
                    zona.Direita - zona.Esquerda, 34));
    // "12,5" with a decimal comma is 12.5; the total becomes 100 + 1 × 12,5 = 112,5, so the
    // content 18 does not enter it.
    Digitar(QStringLiteral("12,5"));
    EXPECT_FALSE(Pagina->EdicaoAberta());
    EXPECT_EQ(Corpos("atualizar"),
              std::vector<std::string>{R"({"acao":"atualizar","itemId":"i9","preco":12.5})"});
    EXPECT_EQ(Pagina->Compra.Itens[2].Preco, 12.5);
    EXPECT_EQ(Pagina->Compra.Resumo.Total, 112.5);
    // Reopened, the price shows with two decimals; Escape then drops the typed 99 and sends
    // nothing.
    Pagina->EditarNoLugar(kZonaPreco, 2);
    EXPECT_EQ(Pagina->CampoEdicao->text(), QStringLiteral("12,50"));
    Digitar(QStringLiteral("99"), Qt::Key_Escape);
    EXPECT_EQ(Pagina->Compra.Itens[2].Preco, 12.5);
    EXPECT_EQ(Corpos("atualizar").size(), 1u);

    // The same product in the same packaging raises that line.
    Site->EsquecerRequisicoes();
    // Choosing the same packaging again raises line i9 to quantity 2 instead of adding a line.
    Pagina->AbrirEmbalagens(Pagina->Resultados[0]);
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {100, 72});
    EXPECT_TRUE(Corpos("adicionar").empty());
    EXPECT_EQ(Corpos("atualizar"),
              std::vector<std::string>{R"({"acao":"atualizar","itemId":"i9","quantidade":2})"});
    EXPECT_EQ(Pagina->Compra.Itens.size(), 3u);
    // Loose: no packaging object, content 1.
    Responder("adicionar", Resposta(200, R"({"ok":true,"dado":"i10"})"));
    Pagina->AbrirEmbalagens(Pagina->Resultados[0]);
    // The loose card sends "embalagem":null, and its line takes content 1 and no packaging name.
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {100, 40 + 2 * 74 + 30});
    ASSERT_EQ(Corpos("adicionar").size(), 1u);
    EXPECT_NE(Corpos("adicionar")[0].find(R"("embalagem":null,"quantidade":1,"preco":0})"),
              std::string::npos);
    EXPECT_EQ(Pagina->Compra.Itens.back().Conteudo, 1);
    EXPECT_EQ(Pagina->Compra.Itens.back().EmbalagemNome, "");
    // A refused line adds nothing.
    Pagina->ConfirmarEdicao(false);
    Responder("adicionar", Resposta(400, R"({"ok":false,"erro":"Produto inativo."})"));
    // Manga rosa has no packagings; its refused line adds nothing, shows the server's text and
    // opens no edit.
    Pagina->AbrirEmbalagens(Pagina->Resultados[1]);
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {100, 70});
    EXPECT_EQ(Pagina->Compra.Itens.size(), 4u);
    EXPECT_EQ(Aviso(), QStringLiteral("Produto inativo."));
    EXPECT_FALSE(Pagina->EdicaoAberta());
}

TEST_F(EdicaoCompra, EmbalagemNovaETiradaDasOpcoes) {
    AbrirCompraTeste();
    Responder("buscar", Resposta(200, kMangas));
    Pagina->CampoBusca->setText(QStringLiteral("banana"));
    Pagina->PesquisarProdutos();
    // A copy of Manga rosa with unit "kg", so the content label shows that unit.
    TProdBusca semEmbalagem = Pagina->Resultados[1];
    semEmbalagem.Unidade = "kg";
    Pagina->AbrirEmbalagens(semEmbalagem);
    // Without packagings the form is shown at once.
    EXPECT_FALSE(Pagina->FolhaEmbalagem->PainelNovaEmbalagem->isHidden());
    EXPECT_TRUE(Pagina->FolhaEmbalagem->BotaoNovaEmbalagem->isHidden());
    EXPECT_EQ(Pagina->FolhaEmbalagem->PainelNovaEmbalagem->geometry(), QRect(24, 120, 412, 270));
    EXPECT_EQ(Pagina->FolhaEmbalagem->RotuloConteudoEmbalagem->text(),
              QStringLiteral("Quanto vem nela (kg)"));
    // The default kind is Caixa; without a content the button names only the kind, and using it
    // asks for the content and sends nothing.
    EXPECT_EQ(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem->Legenda(),
              QStringLiteral("Usar \"Caixa\""));
    Clicar(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem);
    EXPECT_EQ(Pagina->FolhaEmbalagem->ErroEmbalagem->text(),
              QStringLiteral("Diga quanto vem na embalagem."));
    EXPECT_TRUE(Corpos("criarEmbalagem").empty());

    // The chips wrap to a second row and choose the kind.
    Pagina->FolhaEmbalagem->ChipsEmbalagem->grab();
    // Seven chips: the first on the top row, the last on a second row 38 down, none past the
    // widget's width.
    ASSERT_EQ(Pagina->FolhaEmbalagem->ZonasChips.size(), 7u);
    EXPECT_EQ(Pagina->FolhaEmbalagem->ZonasChips.front().Retangulo.Topo, 0);
    EXPECT_EQ(Pagina->FolhaEmbalagem->ZonasChips.back().Retangulo.Topo, 38);
    for (const auto& z : Pagina->FolhaEmbalagem->ZonasChips)
        EXPECT_LE(z.Retangulo.Direita, Pagina->FolhaEmbalagem->ChipsEmbalagem->width());
    Clicar(Pagina->FolhaEmbalagem->ChipsEmbalagem,
           Centro(Pagina->FolhaEmbalagem->ZonasChips[2].Retangulo));
    // Chip 2 makes the kind Saco.
    EXPECT_EQ(Pagina->FolhaEmbalagem->TipoNovaEmbalagem, 2);
    EXPECT_EQ(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem->Legenda(),
              QStringLiteral("Usar \"Saco\""));
    Clicar(Pagina->FolhaEmbalagem->ChipsEmbalagem,
           Centro(Pagina->FolhaEmbalagem->ZonasChips[0].Retangulo));
    // Back to chip 0 with content 18: the name becomes kind, content and unit, "Caixa 18 kg", and
    // the error clears.
    QTest::keyClicks(Pagina->FolhaEmbalagem->CampoConteudoEmbalagem, QStringLiteral("18"));
    EXPECT_EQ(Pagina->FolhaEmbalagem->ErroEmbalagem->text(), QString());
    EXPECT_EQ(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem->Legenda(),
              QStringLiteral("Usar \"Caixa 18 kg\""));

    Responder("criarEmbalagem", Resposta(400, R"({"ok":false,"erro":"Nome repetido."})"));
    Clicar(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem);
    // A refused creation shows the server's text in the form.
    EXPECT_EQ(Pagina->FolhaEmbalagem->ErroEmbalagem->text(), QStringLiteral("Nome repetido."));
    Responder(
        "criarEmbalagem",
        Resposta(200, R"({"ok":true,"dado":{"id":"e7","nome":"Caixa 18 kg","conteudo":18}})"));
    Responder("adicionar", Resposta(200, R"({"ok":true,"dado":"i9"})"));
    Site->EsquecerRequisicoes();
    // Once created, the new packaging's id e7 goes on the added line, with content 18.
    Clicar(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem);
    EXPECT_EQ(Corpos("criarEmbalagem"),
              std::vector<std::string>{R"({"acao":"criarEmbalagem","produtoId":"p3",)"
                                       R"("nome":"Caixa 18 kg","conteudo":18})"});
    ASSERT_EQ(Corpos("adicionar").size(), 1u);
    EXPECT_EQ(Pagina->Compra.Itens.back().EmbalagemId, "e7");
    EXPECT_EQ(Pagina->Compra.Itens.back().Conteudo, 18);
    Pagina->ConfirmarEdicao(false);

    // Removing a packaging asks first; a refusal puts it back with the client's text.
    Pagina->AbrirEmbalagens(Pagina->Resultados[0]);
    // Refused at the question: both packagings stay.
    Aceitar = false;
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {436 - 22, 72});
    ASSERT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(Perguntas[0], (std::vector<QString>{
                                QStringLiteral("Tirar embalagem"),
                                QStringLiteral("Tirar \"Caixa 18 kg\" das opções desse produto? "
                                               "As compras antigas continuam iguais."),
                                QStringLiteral("Tirar"), QStringLiteral("Voltar")}));
    EXPECT_EQ(Pagina->FolhaEmbalagem->ProdutoEscolhido.Embalagens.size(), 2u);
    Aceitar = true;
    // A server refusal puts e1 back first, where it was, and shows the server's text.
    Responder("desativarEmbalagem", Resposta(400, R"({"ok":false,"erro":"Em uso."})"));
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {436 - 22, 72});
    ASSERT_EQ(Pagina->FolhaEmbalagem->ProdutoEscolhido.Embalagens.size(), 2u);
    EXPECT_EQ(Pagina->FolhaEmbalagem->ProdutoEscolhido.Embalagens[0].Id, "e1");
    EXPECT_EQ(Pagina->FolhaEmbalagem->ErroEmbalagem->text(), QStringLiteral("Em uso."));
    Responder("desativarEmbalagem", Resposta(200, R"({"ok":true})"));
    Site->EsquecerRequisicoes();
    Clicar(Pagina->FolhaEmbalagem->CartoesEmbalagem, {436 - 22, 72});
    // Accepted: only e2 is left and the cards' area shrinks by 74 pixels.
    EXPECT_EQ(Corpos("desativarEmbalagem"),
              std::vector<std::string>{R"({"acao":"desativarEmbalagem","id":"e1"})"});
    ASSERT_EQ(Pagina->FolhaEmbalagem->ProdutoEscolhido.Embalagens.size(), 1u);
    EXPECT_EQ(Pagina->FolhaEmbalagem->ProdutoEscolhido.Embalagens[0].Id, "e2");
    EXPECT_EQ(Pagina->FolhaEmbalagem->CartoesEmbalagem->height(), 74 + 114);
}

TEST_F(EdicaoCompra, EdicoesNoLugarMandamSoOQueMudou) {
    AbrirCompraTeste();
    struct TCaso {
        int Tipo;
        int Linha;
        const char* Texto;
        const char* Corpo;  // "" when nothing is sent
    };
    // Traced: "1,0004" is taken as the current 1 and sends nothing; "-3" goes as 0; a content of 0
    // or empty sends nothing; "2,5004" equals the 2,5 just set; "1.234,56" reads the dot as
    // thousands; an empty price on the unpriced line sends nothing.
    const TCaso casos[] = {
        {kZonaQuantidade, 1, "1,0004", ""},
        {kZonaQuantidade, 1, "-3", R"({"acao":"atualizar","itemId":"i2","quantidade":0})"},
        {kZonaConteudo, 0, "0", ""},
        {kZonaConteudo, 0, "", ""},
        {kZonaConteudo, 0, "20", R"({"acao":"atualizar","itemId":"i1","conteudo":20})"},
        {kZonaQuantidade, 0, "2,5", R"({"acao":"atualizar","itemId":"i1","quantidade":2.5})"},
        {kZonaQuantidade, 0, "2,5004", ""},
        {kZonaPreco, 0, "1.234,56", R"({"acao":"atualizar","itemId":"i1","preco":1234.56})"},
        {kZonaPreco, 1, "", ""},
    };
    for (const TCaso& c : casos) {
        Site->EsquecerRequisicoes();
        Pagina->EditarNoLugar(c.Tipo, c.Linha);
        Digitar(QString::fromUtf8(c.Texto));
        const auto corpos = Corpos("atualizar");
        if (std::string(c.Corpo).empty())
            EXPECT_TRUE(corpos.empty()) << c.Texto;
        else
            EXPECT_EQ(corpos, std::vector<std::string>{c.Corpo}) << c.Texto;
    }
    // Line i2 still has price 0, so the footer counts one line without a value.
    EXPECT_EQ(Pagina->TextoRodape(), "2 produtos · 1 sem valor");
    Pagina->EditarNoLugar(kZonaPreco, 1);
    Digitar(QStringLiteral("3"));
    // With a price on i2 the footer drops that count; the total is 2,5 × 1234,56 + 0 × 3 = 3086,4,
    // and the content 20 does not enter it.
    EXPECT_EQ(Pagina->TextoRodape(), "2 produtos");
    EXPECT_EQ(Pagina->Compra.Itens[0].Quantidade, 2.5);
    EXPECT_EQ(Pagina->Compra.Itens[0].Conteudo, 20);
    EXPECT_EQ(Pagina->Compra.Itens[1].Quantidade, 0);
    EXPECT_EQ(Pagina->Compra.Resumo.Total, 3086.4);

    // − and + go through the same path; − stops at 0.
    Site->EsquecerRequisicoes();
    // Plus takes i2 from 0 to 1, minus brings it back to 0, and a second minus at 0 sends nothing.
    Pagina->TratarCliqueVista(kZonaMais, 1);
    Pagina->TratarCliqueVista(kZonaMenos, 1);
    Pagina->TratarCliqueVista(kZonaMenos, 1);
    EXPECT_EQ(Corpos("atualizar"),
              (std::vector<std::string>{R"({"acao":"atualizar","itemId":"i2","quantidade":1})",
                                        R"({"acao":"atualizar","itemId":"i2","quantidade":0})"}));
}

TEST_F(EdicaoCompra, MudancaRecusadaVoltaNaTela) {
    AbrirCompraTeste();
    Responder("atualizar", Resposta(400, R"({"ok":false,"erro":"Item já removido."})"));
    Responder("tirar", Resposta(400, R"({"ok":false,"erro":"Compra fechada."})"));
    // Copied before any change, to compare after each refused one.
    const TItemCompra antes = Pagina->Compra.Itens[0];
    struct TCaso {
        const char* Nome;
        std::function<void()> Fazer;
        const char* Erro;
    };
    const TCaso casos[] = {
        {"mais", [&] { Pagina->TratarCliqueVista(kZonaMais, 0); }, "Item já removido."},
        {"preco",
         [&] {
             Pagina->EditarNoLugar(kZonaPreco, 0);
             Digitar(QStringLiteral("80"));
         },
         "Item já removido."},
        {"conteudo",
         [&] {
             Pagina->EditarNoLugar(kZonaConteudo, 0);
             Digitar(QStringLiteral("10"));
         },
         "Item já removido."},
        {"tirar", [&] { Pagina->TratarCliqueVista(kZonaTirarItem, 0); }, "Compra fechada."},
    };
    for (const TCaso& c : casos) {
        // The notice is cleared before each case so the final check sees that case's text.
        Pagina->MostrarAviso("", false);
        c.Fazer();
        // Each refused change is undone on screen: line i1 keeps quantity, price and content, and
        // the total stays 100 with 2 lines.
        ASSERT_EQ(Pagina->Compra.Itens.size(), 2u) << c.Nome;
        const TItemCompra& agora = Pagina->Compra.Itens[0];
        EXPECT_EQ(agora.Id, "i1") << c.Nome;
        EXPECT_EQ(agora.Quantidade, antes.Quantidade) << c.Nome;
        EXPECT_EQ(agora.Preco, antes.Preco) << c.Nome;
        EXPECT_EQ(agora.Conteudo, antes.Conteudo) << c.Nome;
        EXPECT_EQ(Pagina->Compra.Resumo.Total, 100) << c.Nome;
        EXPECT_EQ(Pagina->Compra.Resumo.QtdItens, 2) << c.Nome;
        EXPECT_EQ(Aviso(), QString::fromUtf8(c.Erro)) << c.Nome;
    }
    // No answer at all is undone the same way.
    Responder("tirar", SemResposta());
    // With no reply, removing i2 is undone as well and some notice is shown.
    Pagina->TratarCliqueVista(kZonaTirarItem, 1);
    ASSERT_EQ(Pagina->Compra.Itens.size(), 2u);
    EXPECT_EQ(Pagina->Compra.Itens[1].Id, "i2");
    EXPECT_FALSE(Aviso().isEmpty());
    // Accepted: the line goes and the total follows.
    Responder("tirar", Resposta(200, R"({"ok":true})"));
    // The accepted removal of i1, 2 × 50, leaves only i2 at price 0, so the total drops from 100
    // to 0.
    Pagina->TratarCliqueVista(kZonaTirarItem, 0);
    ASSERT_EQ(Pagina->Compra.Itens.size(), 1u);
    EXPECT_EQ(Pagina->Compra.Itens[0].Id, "i2");
    EXPECT_EQ(Pagina->Compra.Resumo.Total, 0);
    EXPECT_EQ(Pagina->Compra.Resumo.QtdItens, 1);
}

TEST_F(EdicaoCompra, EscFechaUmaCamadaPorVez) {
    AbrirCompraTeste();
    Responder("historico", Resposta(200, R"({"ok":true,"dado":[]})"));
    Responder("buscar", Resposta(200, kMangas));
    // Three layers: the timeline panel, an in-place edit with "7" typed, and the search drop-down.
    Pagina->TratarCliqueVista(kZonaLinhaDoTempo, 0);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    Pagina->EditarNoLugar(kZonaQuantidade, 0);
    QTest::keyClicks(Pagina->CampoEdicao, QStringLiteral("7"));
    Pagina->CampoBusca->setText(QStringLiteral("banana"));
    Pagina->PesquisarProdutos();
    ASSERT_FALSE(Pagina->ListaResultados->isHidden());
    Site->EsquecerRequisicoes();
    // Each FecharPainel closes the top layer and returns true: the drop-down, then the edit with
    // its 7 discarded, then the panel; with nothing left it returns false, and nothing was sent.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_TRUE(Pagina->ListaResultados->isHidden());
    EXPECT_TRUE(Pagina->EdicaoAberta());
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->EdicaoAberta());
    EXPECT_EQ(Pagina->Compra.Itens[0].Quantidade, 2);  // discarded
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());
    EXPECT_TRUE(Corpos("atualizar").empty());
}

// --- price timeline

// Pixels of the colour within the rectangle (GDI style).
int ContarCor(const QImage& img, const TRetangulo& r, unsigned rgb) {
    // Counts pixels whose colour, alpha ignored, equals rgb within the rectangle clipped to the
    // image; right and bottom are excluded, so {0, 0, 2, 2} covers four pixels.
    int n = 0;
    for (int y = std::max(0, r.Topo); y < std::min(img.height(), r.Baixo); ++y)
        for (int x = std::max(0, r.Esquerda); x < std::min(img.width(), r.Direita); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == rgb) ++n;
    return n;
}

std::string PontoJson(const char* fornecedor, double preco, double conteudo,
                      const char* embalagem) {
    // A history entry with a fixed unit KG, date and quantity 2; std::to_string writes the price
    // with six decimals, as in 72.000000, which is still a JSON number.
    return std::string(R"({"fornecedor":")") + fornecedor + R"(","unidade":"KG","embalagem":")" +
           embalagem + R"(","quando":"2025-03-10","quantidade":2,"preco":)" +
           std::to_string(preco) + R"(,"conteudo":)" + std::to_string(conteudo) + "}";
}

TEST_F(EdicaoCompra, LinhaDoTempoComCartoesGraficoEVariacao) {
    AbrirCompraTeste();
    // Unit prices 4, 3.33 and 4: the first entry is the newest and ends on the right.
    Responder("historico",
              Resposta(200, R"({"ok":true,"dado":[)" + PontoJson("A", 72, 18, "Caixa 18 kg") + "," +
                                PontoJson("B", 60, 18, "Caixa 18 kg") + "," +
                                PontoJson("C", 4, 0, "") + "]}"));
    // Clicking row 0's timeline zone asks for the history of its product p1 and opens the panel
    // titled with the product's name, side task 6.
    Pagina->TratarCliqueVista(kZonaLinhaDoTempo, 0);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(TituloPainel(), QStringLiteral("Compras de Tomate"));
    EXPECT_EQ(Pagina->TarefaLateral, 6);
    EXPECT_EQ(Corpos("historico"),
              std::vector<std::string>{R"({"acao":"historico","produtoId":"p1"})"});
    ASSERT_EQ(Pagina->FolhaLinhaDoTempo->PontosHist.size(), 3u);
    // Pixel checks on the rendered panel: cards, the chart line and dot, then the change column's
    // colours.
    QImage img = Pagina->FolhaLinhaDoTempo->QuadroLinhaDoTempo->grab().toImage();
    // The cards are white, the chart a green line with its dot on the newest point.
    EXPECT_EQ(img.pixel(90, 72) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(430, 96) & 0xFFFFFF, 0x007A55u);
    EXPECT_GT(ContarCor(img, {30, 90, 430, 160}, 0x00BC7D), 100);
    // The change column: +20 % in red on the first row, -16,7 % in green on the second.
    EXPECT_GT(ContarCor(img, {250, 174 + 30, 420, 174 + 48}, 0xE7000B), 5);
    EXPECT_EQ(ContarCor(img, {250, 174 + 30, 420, 174 + 48}, 0x007A55), 0);
    EXPECT_GT(ContarCor(img, {250, 232 + 30, 420, 232 + 48}, 0x007A55), 5);

    // One priced point: the cards and the list, no chart and no change.
    Pagina->Painel->Fechar();
    // B at price 0 leaves only A priced: the cards and list stay, while the chart and change
    // colours are absent.
    Responder("historico",
              Resposta(200, R"({"ok":true,"dado":[)" + PontoJson("A", 72, 18, "Caixa 18 kg") + "," +
                                PontoJson("B", 0, 18, "Caixa 18 kg") + "]}"));
    Pagina->TratarCliqueVista(kZonaLinhaDoTempo, 0);
    img = Pagina->FolhaLinhaDoTempo->QuadroLinhaDoTempo->grab().toImage();
    EXPECT_EQ(img.pixel(90, 72) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(ContarCor(img, {0, 0, img.width(), img.height()}, 0x00BC7D), 0);
    EXPECT_EQ(ContarCor(img, {0, 0, img.width(), img.height()}, 0x007A55), 0);
    EXPECT_EQ(img.pixel(30, 95) & 0xFFFFFF, 0xFFFFFFu);  // the list's card starts at 90

    // Without points: the text alone.
    Pagina->Painel->Fechar();
    Responder("historico", Resposta(200, R"({"ok":true,"dado":[]})"));
    Pagina->TratarCliqueVista(kZonaLinhaDoTempo, 1);
    EXPECT_EQ(TituloPainel(), QStringLiteral("Compras de Coentro"));
    img = Pagina->FolhaLinhaDoTempo->QuadroLinhaDoTempo->grab().toImage();
    // With no entries nothing is white; only the grey text is drawn.
    EXPECT_EQ(ContarCor(img, {0, 0, img.width(), img.height()}, 0xFFFFFF), 0);
    EXPECT_GT(ContarCor(img, {24, 20, 436, 120}, 0x555555), 20);

    // A failure stays on the page.
    Pagina->Painel->Fechar();
    Responder("historico", Resposta(500, R"({"ok":false,"erro":"Histórico indisponível."})"));
    // A failed history opens no panel and shows the server's message.
    Pagina->TratarCliqueVista(kZonaLinhaDoTempo, 0);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Aviso(), QStringLiteral("Histórico indisponível."));
}

TEST_F(EdicaoCompra, EdicaoForaDeVistaRolaESaidaDoCampoConfirma) {
    std::string linhas;
    // Thirty lines of 1 × 2, a total of 60, enough to run past the visible view.
    for (int k = 0; k < 30; ++k)
        linhas += std::string(k ? "," : "") + R"({"id":"i)" + std::to_string(k) +
                  R"(","produtoId":"p)" + std::to_string(k) +
                  R"(","nome":"Item","unidade":"UN","quantidade":1,"preco":2})";
    Responder("carregar",
              Resposta(200, R"({"ok":true,"dado":{"id":"c1","status":"aberta","lista":[)" + linhas +
                                "]}}"));
    Pagina->AbrirCompra("c1");
    ASSERT_EQ(Pagina->Compra.Itens.size(), 30u);
    EXPECT_EQ(Pagina->Vista->Rolagem(), 0);
    // Editing the last line scrolls the view so the edit's frame lies within it; the edit starts
    // with quantity 1.
    Pagina->EditarNoLugar(kZonaQuantidade, 29);
    ASSERT_TRUE(Pagina->EdicaoAberta());
    EXPECT_GT(Pagina->Vista->Rolagem(), 0);
    const QRect anel = Pagina->CampoEdicao->parentWidget()->geometry();
    EXPECT_GE(anel.top(), 0);
    EXPECT_LE(anel.bottom(), Pagina->Vista->height());
    EXPECT_EQ(Pagina->CampoEdicao->text(), QStringLiteral("1"));
    // Leaving the edit applies what was typed.
    Pagina->CampoEdicao->setText(QStringLiteral("3"));
    QFocusEvent saida(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(Pagina->CampoEdicao, &saida);
    EXPECT_FALSE(Pagina->EdicaoAberta());
    EXPECT_EQ(Pagina->EdicaoIndice, -1);
    EXPECT_EQ(Pagina->Compra.Itens[29].Quantidade, 3);
    EXPECT_EQ(Pagina->Compra.Resumo.Total, 64);
    // Scrolling the view applies an open edit too.
    Pagina->EditarNoLugar(kZonaPreco, 29);
    Pagina->CampoEdicao->setText(QStringLiteral("2,25"));
    // Scrolling also confirms an open edit: 3 × 2,25 = 6,75 instead of 6, so the total goes from
    // 64 to 64,75.
    Pagina->Vista->DefinirRolagem(0);
    EXPECT_FALSE(Pagina->EdicaoAberta());
    EXPECT_EQ(Pagina->Compra.Itens[29].Preco, 2.25);
    EXPECT_EQ(Pagina->Compra.Resumo.Total, 64.75);
}

// --- the demo scenes of an open purchase: answered by the demo store, nothing sent

class EdicaoCompraDemo : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        DescartarDemoCompras();
        GarantirAplicacao();
        Pagina = std::make_unique<TPaginaListaCompra>();
        Pagina->AbrirEndereco = [](const QUrl&) { return true; };
        Pagina->Perguntar = [](const QString&, const QString&, const QString&, const QString&) {
            return true;
        };
        Pagina->resize(1100, 800);
        Pagina->show();
        Pagina->Ativar();
    }
    void TearDown() override {
        Pagina.reset();
        // Clears the scene name in the demo settings and discards demo purchases, so neither the
        // scene nor the edits carry into the next test.
        AlterarAjustesDemo([](TAjustesDemo& a) { a.ListaCompra.reset(); });
        DescartarDemoCompras();
        TTesteModoDemo::TearDown();
    }
    // Each scene starts from a closed panel, stores its name in the demo settings and lets the
    // page show it; every scene must leave a purchase open.
    void Cena(const char* nome) {
        Pagina->Painel->Fechar();
        AlterarAjustesDemo([&](TAjustesDemo& a) { a.ListaCompra = nome; });
        Pagina->MostrarCenaDemo(141);
        ASSERT_TRUE(Pagina->CompraAberta()) << nome;
    }
    std::unique_ptr<TPaginaListaCompra> Pagina;
};

TEST_F(EdicaoCompraDemo, CenasDaCompraAberta) {
    // The open purchase of the sample shop already holds bananas bought loose.
    TComprasResumo compras;
    std::string erro;
    ASSERT_TRUE(ListarCompras(compras, erro));
    ASSERT_FALSE(compras.empty());
    ASSERT_EQ(compras.front().Status, "aberta");
    TCompraDetalhe aberta;
    ASSERT_TRUE(CarregarCompra(compras.front().Id, aberta, erro));
    TProdsBusca bananas;
    ASSERT_TRUE(BuscarProdutosCompra("banana", bananas, erro));
    ASSERT_EQ(bananas.size(), 1u);
    // Makes sure the open purchase has a loose banana line, adding 10 at 4,20 when it lacks one,
    // so the later click on the loose card has a line to raise.
    if (std::none_of(aberta.Itens.begin(), aberta.Itens.end(), [&](const TItemCompra& i) {
            return i.ProdutoId == bananas[0].Id && i.EmbalagemNome.empty();
        })) {
        std::string item;
        ASSERT_TRUE(AdicionarItemCompra(aberta.Resumo.Id, bananas[0], {}, 10, 4.2, item, erro));
    }

    Cena("forn");
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Trocar fornecedor"));
    // The scene's supplier list holds every supplier of the shop.
    EXPECT_EQ(Pagina->FolhaFornecedor->ListaFornecedores->Items.Count(),
              static_cast<int>(CopiaLojaExemplo().fornecedores.size()));
    Cena("cad");
    EXPECT_EQ(Pagina->TarefaLateral, 1);
    EXPECT_TRUE(Pagina->FolhaFornecedor->PaginaNovoFornecedor->isVisible());
    Cena("emb");
    EXPECT_EQ(Pagina->TarefaLateral, 4);
    EXPECT_TRUE(Pagina->FolhaEmbalagem->PaginaEmbalagens->isVisible());
    Cena("nova");
    EXPECT_FALSE(Pagina->FolhaEmbalagem->PainelNovaEmbalagem->isHidden());
    EXPECT_EQ(Pagina->FolhaEmbalagem->CampoConteudoEmbalagem->text(), QStringLiteral("18"));
    EXPECT_EQ(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem->Legenda(),
              QStringLiteral("Usar \"Caixa 18 kg\""));
    Cena("pag");
    EXPECT_EQ(Pagina->TarefaLateral, 5);
    EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "");
    Cena("fiado");
    EXPECT_EQ(Pagina->FolhaPagamento->FormaEscolhida, "fiado");
    EXPECT_TRUE(Pagina->FolhaPagamento->CampoVencimento->PainelCampo()->isVisible());
    Cena("hist");
    EXPECT_EQ(Pagina->TarefaLateral, 6);
    TPontosHist pontos;
    // The timeline shows as many points as the store's history for the first line's product.
    ASSERT_TRUE(HistoricoProdutoCompra(Pagina->Compra.Itens[0].ProdutoId, pontos, erro));
    EXPECT_EQ(Pagina->FolhaLinhaDoTempo->PontosHist.size(), pontos.size());
    Cena("busca");
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // The search scene fills "banana" and leaves the timer running with no panel; running the
    // search finds one product.
    EXPECT_EQ(Pagina->CampoBusca->text(), QStringLiteral("banana"));
    EXPECT_TRUE(Pagina->TimerBusca->isActive());
    Pagina->PesquisarProdutos();
    ASSERT_EQ(Pagina->Resultados.size(), 1u);

    // A whole purchase through the page: a product, its price, then finalised on credit.
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
    ASSERT_EQ(Pagina->TarefaLateral, 4);
    const size_t linhas = Pagina->Compra.Itens.size();
    // Already bought loose: the loose card raises that line.
    QTest::mouseClick(Pagina->FolhaEmbalagem->CartoesEmbalagem, Qt::LeftButton, {}, {100, 70});
    // Already bought loose, so the line count stays and no price edit opens, unlike for a new
    // line.
    EXPECT_EQ(Pagina->Compra.Itens.size(), linhas);
    EXPECT_FALSE(Pagina->EdicaoAberta());
    // A new box of 6 kg makes a new line.
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Escape);
    Pagina->CampoBusca->setText(QStringLiteral("banana"));
    Pagina->PesquisarProdutos();
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
    ASSERT_FALSE(Pagina->FolhaEmbalagem->PainelNovaEmbalagem->isHidden());
    // Content 6 in the default kind gives "Caixa 6 kg"; the new line opens the price edit, where 5
    // is entered.
    QTest::keyClicks(Pagina->FolhaEmbalagem->CampoConteudoEmbalagem, QStringLiteral("6"));
    QTest::mouseClick(Pagina->FolhaEmbalagem->BotaoUsarEmbalagem, Qt::LeftButton, {},
                      Pagina->FolhaEmbalagem->BotaoUsarEmbalagem->rect().center());
    ASSERT_EQ(Pagina->Compra.Itens.size(), linhas + 1);
    EXPECT_EQ(Pagina->Compra.Itens.back().EmbalagemNome, "Caixa 6 kg");
    ASSERT_TRUE(Pagina->EdicaoAberta());
    QTest::keyClicks(Pagina->CampoEdicao, QStringLiteral("5"));
    QTest::keyClick(Pagina->CampoEdicao, Qt::Key_Return);
    EXPECT_EQ(Pagina->Compra.Itens.back().Preco, 5);
    const std::string id = Pagina->Compra.Resumo.Id;
    Pagina->AbrirPagamento();
    // Fiado with the due date left as the panel set it; confirming finalises the purchase and
    // returns to the list, where it shows as finalizada and fiado.
    QTest::mouseClick(Pagina->FolhaPagamento->CartoesPagamento, Qt::LeftButton, {}, {230, 274});
    QTest::mouseClick(Pagina->FolhaPagamento->BotaoConfirmarPagamento, Qt::LeftButton, {},
                      Pagina->FolhaPagamento->BotaoConfirmarPagamento->rect().center());
    EXPECT_EQ(Pagina->Modo, 0);
    EXPECT_EQ(Pagina->RotuloAviso->text(), QStringLiteral("Compra finalizada."));
    const auto compra = std::find_if(Pagina->Compras.begin(), Pagina->Compras.end(),
                                     [&](const TCompraResumo& c) { return c.Id == id; });
    ASSERT_NE(compra, Pagina->Compras.end());
    EXPECT_EQ(compra->Status, "finalizada");
    EXPECT_EQ(compra->Forma, "fiado");
}

}  // namespace teste_edicaocompra
