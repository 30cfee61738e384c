// The credit-book page's settlement and manual-entry dialog and its person picker over the
// stand-ins: the exact bodies sent, the values refused and accepted, the purchases a
// settlement covers, the failure lines (with the warning after a request that went out without
// an answer), the reopening after a success, and the picker's search, filter and choice.
#include "backend_teste.h"
#include "core/uclientes.h"
#include "core/udatahora.h"
#include "core/ujson.h"
#include "sales/ucadernetaescolha.h"
#include "sales/ucadernetalancamento.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "sales/ufuncionarios.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace teste_ucadernetapg_lancamento {

using namespace ov;
using namespace ov::teste;

const std::string kCaderneta = "/api/pdv/caderneta";
const std::string kAcao = "/api/pdv/caderneta/acao";

// Truncates the server's current day count to the start of the day, shifts it by the given number
// of days and adds half a day, so the instant falls mid-day rather than on a day boundary. For
// example, dias = -10 gives noon ten days before today, formatted as UTC text.
std::string DiaUtc(int dias) {
    return FormatarDataHoraUtc(std::trunc(ObterHojeServidor()) + dias + 0.5);
}

// Builds one debtor object by plain string concatenation, with no escaping, so ids and names must
// not contain quotes. The oldest open purchase is always ten days back; total goes through
// FormatarValorJson and qtdPedidos through std::to_string.
std::string Devedor(const std::string& id, const std::string& tipo, const std::string& nome,
                    double total, int qtd) {
    return R"({"id":")" + id + R"(","tipo":")" + tipo + R"(","nome":")" + nome + R"(","total":)" +
           FormatarValorJson(total) + R"(,"qtdPedidos":)" + std::to_string(qtd) +
           R"(,"maisAntigo":")" + DiaUtc(-10) + "\"}";
}

// With comAna false only Marcos Pereira remains, which is how a test shows Ana as having paid
// everything. Ana owes 100 over 3 purchases and Marcos owes 64.9 over 2, matching the subtitles
// and bodies asserted below.
std::string ListaDevedores(bool comAna = true) {
    std::string r = R"({"ok":true,"devedores":[)";
    if (comAna) r += Devedor("c1", "cliente", "Ana Souza", 100, 3) + ",";
    r += Devedor("f1", "funcionario", "Marcos Pereira", 64.9, 2) + "]}";
    return r;
}

// Open purchases with the given balances (ids v1, v2...), then one paid purchase.
std::string Compras(const std::vector<double>& saldos) {
    std::string r = R"({"ok":true,"compras":[)";
    // Entry i gets id v(i+1), code 10i and a date (10 - i) days back, so earlier balances are
    // older purchases. For example, {50, 30, 20} gives v1 at -10 days, v2 at -9 and v3 at -8. Each
    // entry ends with a comma, which stays valid JSON even for an empty list because the paid
    // entry always follows.
    for (size_t i = 0; i < saldos.size(); ++i)
        r += R"({"id":"v)" + std::to_string(i + 1) + R"(","codigo":"10)" + std::to_string(i) +
             R"(","criadoEm":")" + DiaUtc(-static_cast<int>(10 - i)) + R"(","total":)" +
             FormatarValorJson(saldos[i]) + R"(,"pago":0,"saldo":)" + FormatarValorJson(saldos[i]) +
             "},";
    // The paid purchase is the oldest, at 40 days, but has saldo 0. The tests show it never
    // appears in pedidoIds or in the covered count.
    r += R"({"id":"p9","codigo":"900","criadoEm":")" + DiaUtc(-40) +
         R"(","total":5,"pago":5,"saldo":0}]})";
    return r;
}

// Fixture for a logged-in credit-book page whose GET and POST handlers answer from fields that
// each test can swap through Mudar.
class LancamentoCaderneta : public TTesteBackend {
protected:
    // The response fields and handlers are in place before the page is created and activated.
    // Abrir then relies on Pagina->Devedores already being filled from the debtors reply.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Empresa = "emp", .Nome = "Mercado Bom"});
        CadastroClientes().Limpar();
        CadastroFuncionarios().Limpar();
        DevedoresJson = ListaDevedores();
        ComprasJson = Compras({50, 30, 20});
        RespostaAcao = Resposta(200, R"({"ok":true,"aplicado":10})");
        // A single handler serves both reads: a path carrying "id=" is a person's purchase list,
        // and any other path gets the debtor list. It takes FTrava because it reads fields the
        // test body replaces.
        Site->ResponderCom("GET", kCaderneta, [this](const TRequisicaoRecebida& r) {
            std::lock_guard trava(FTrava);
            if (r.Caminho.find("id=") != std::string::npos) return Resposta(200, ComprasJson);
            return Resposta(200, DevedoresJson);
        });
        // Every action POST receives whatever RespostaAcao holds at that moment, which by default
        // is success with aplicado 10.
        Site->ResponderCom("POST", kAcao, [this](const TRequisicaoRecebida&) {
            std::lock_guard trava(FTrava);
            return RespostaAcao;
        });
        Pagina = std::make_unique<TPaginaCaderneta>();
        Pagina->resize(1280, 800);
        Pagina->show();
        Pagina->Ativar();
    }
    // The page is destroyed first, while the backend it talks to still exists, and the registries
    // are cleared again so no test leaks people into the next.
    void TearDown() override {
        Pagina.reset();
        CadastroClientes().Limpar();
        CadastroFuncionarios().Limpar();
        TTesteBackend::TearDown();
    }
    // Runs the change under the same lock the handlers take, so a handler never reads a JSON
    // string or response while it is half replaced.
    template <typename F>
    void Mudar(F f) {
        std::lock_guard trava(FTrava);
        f();
    }
    // Looks the person up in the list the page itself loaded and opens that exact record. An
    // unknown id fails the test and returns at once.
    void Abrir(const std::string& id) {
        for (const TDevedor& d : Pagina->Devedores)
            if (d.id == id) {
                Pagina->AbrirPessoa(d);
                return;
            }
        FAIL() << id;
    }
    // Collects, in request order, only the bodies POSTed to the action path. The tests use its
    // size to prove that a refused value sent nothing and that each success sent exactly one
    // request.
    std::vector<std::string> CorposAcao() const {
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.Metodo == "POST" && q.Caminho == kAcao) r.push_back(q.Corpo);
        return r;
    }
    // The dialog's own error line, where refusals and failures are shown.
    QString Erro() const { return Pagina->Lancamento->Erro->text(); }

    std::unique_ptr<TPaginaCaderneta> Pagina;
    std::mutex FTrava;
    std::string DevedoresJson, ComprasJson;
    TRespostaSimulada RespostaAcao;
};

// ---------------------------------------------------------------------------------------------
// Settlement

TEST_F(LancamentoCaderneta, SettlementOfThreePurchasesSendsTheExactBody) {
    Abrir("c1");
    // Mode 1 is settlement, mode 2 is manual entry and mode 0 is closed, as the Modo assertions
    // throughout show.
    Pagina->AbrirLancamento(1);
    ASSERT_EQ(Pagina->Lancamento->Modo, 1);
    EXPECT_FALSE(Pagina->Lancamento->isHidden());
    EXPECT_EQ(Pagina->Lancamento->geometry().top(), 176);
    EXPECT_EQ(Pagina->Lancamento->Titulo->text(), QStringLiteral("Dar baixa"));
    EXPECT_EQ(Pagina->Lancamento->Subtitulo->text(),
              QStringLiteral("3 compra(s) · saldo R$ 100,00. Pode receber só uma parte: entra da "
                             "compra mais antiga para a mais nova."));
    EXPECT_EQ(Pagina->Lancamento->RotuloValor->text(), QStringLiteral("Valor recebido (R$)"));
    // The suggested value is the whole open balance, 50 + 30 + 20 = 100, and it stays editable for
    // a customer.
    EXPECT_EQ(Pagina->Lancamento->CampoValor->text(), QStringLiteral("100,00"));
    EXPECT_FALSE(Pagina->Lancamento->CampoValor->isReadOnly());
    EXPECT_FALSE(Pagina->Lancamento->ComboForma->isHidden());
    EXPECT_TRUE(Pagina->Lancamento->CampoDescricao->parentWidget()->isHidden());
    EXPECT_EQ(Pagina->Lancamento->BotaoConfirmar->Legenda(), QStringLiteral("Confirmar baixa"));
    EXPECT_EQ(Pagina->Lancamento->ComboForma->ObterTexto(), QStringLiteral("Dinheiro"));

    // Index 1 of the payment form is the one sent as "Pix" in the body below.
    Pagina->Lancamento->ComboForma->DefinirIndice(1);
    Pagina->Lancamento->CampoValor->setText(QStringLiteral("10,00"));
    Mudar([&] { DevedoresJson = ListaDevedores(); });
    // pedidoIds lists the three open purchases and not the paid p9. The value is written with two
    // decimals, 10.00, and the observation goes as an empty string.
    Pagina->Lancamento->Confirmar();
    ASSERT_EQ(CorposAcao().size(), 1u);
    EXPECT_EQ(CorposAcao()[0],
              R"({"acao":"receber","tipo":"cliente","id":"c1","pedidoIds":["v1","v2","v3"],)"
              R"("valor":10.00,"forma":"Pix","observacao":""})");
    // On success the dialog closes, but the person stays open and the confirmation appears on the
    // person view's card.
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_TRUE(Pagina->Lancamento->isHidden());
    EXPECT_FALSE(Pagina->VistaPessoa->Aviso->isHidden());
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Baixa registrada"));
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(), QStringLiteral("R$ 10,00 de Ana Souza."));
    EXPECT_TRUE(Pagina->VistaPessoa->PessoaAberta);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c1");

    // The payment form keeps its choice for the next opening.
    Pagina->AbrirLancamento(1);
    EXPECT_EQ(Pagina->Lancamento->ComboForma->ObterTexto(), QStringLiteral("Pix"));
}

TEST_F(LancamentoCaderneta, ValuesAgainstABalanceOf100) {
    Abrir("c1");
    struct TCaso {
        const char* digitado;
        const char* erro;  // empty: sent
    };
    // The empty, zero and non-numeric entries get the same prompt. "100,01" is one cent over the
    // balance, while exactly "100,00" is accepted, so the balance is an inclusive ceiling.
    const TCaso casos[] = {
        {"", "Digite o valor, por exemplo 50,00."},
        {"0", "Digite o valor, por exemplo 50,00."},
        {"abc", "Digite o valor, por exemplo 50,00."},
        {"100,01", "O valor passa do saldo (R$ 100,00)."},
        {"100,00", ""},
    };
    for (const TCaso& c : casos) {
        // The dialog is reopened on every pass, even though after a refusal it is expected to
        // still be in mode 1.
        Pagina->AbrirLancamento(1);
        Pagina->Lancamento->CampoValor->setText(QString::fromUtf8(c.digitado));
        Pagina->Lancamento->Confirmar();
        if (*c.erro) {
            EXPECT_EQ(Erro(), QString::fromUtf8(c.erro)) << c.digitado;
            EXPECT_TRUE(CorposAcao().empty()) << c.digitado;
            EXPECT_EQ(Pagina->Lancamento->Modo, 1) << "the dialog stays: " << c.digitado;
        } else {
            // Only the last case sends, so a single body in total also proves that none of the
            // refused cases went out.
            ASSERT_EQ(CorposAcao().size(), 1u);
            EXPECT_NE(CorposAcao()[0].find(R"("valor":100.00)"), std::string::npos);
        }
    }
}

// 40 + 24.9 gives the staff balance of 64,90. For staff the value cannot be edited and no payment
// form is offered.
TEST_F(LancamentoCaderneta, StaffSettlementSendsTheWholeBalance) {
    Mudar([&] { ComprasJson = Compras({40, 24.9}); });
    Abrir("f1");
    Pagina->AbrirLancamento(1);
    EXPECT_EQ(Pagina->Lancamento->Subtitulo->text(),
              QStringLiteral("2 compra(s) · saldo R$ 64,90. O vale é quitado por inteiro."));
    EXPECT_TRUE(Pagina->Lancamento->CampoValor->isReadOnly());
    EXPECT_TRUE(Pagina->Lancamento->ComboForma->isHidden());
    EXPECT_TRUE(Pagina->Lancamento->RotuloSegundo->isHidden());
    // Changed by other means: the balance goes all the same.
    Pagina->Lancamento->CampoValor->setText(QStringLiteral("1,00"));
    // Despite the field now reading 1,00, the body carries the full 64.90 and the payment form
    // "Dinheiro".
    Pagina->Lancamento->Confirmar();
    ASSERT_EQ(CorposAcao().size(), 1u);
    EXPECT_EQ(CorposAcao()[0],
              R"({"acao":"receber","tipo":"funcionario","id":"f1","pedidoIds":["v1","v2"],)"
              R"("valor":64.90,"forma":"Dinheiro","observacao":""})");
}

TEST_F(LancamentoCaderneta, MarkedPurchasesAreTheOnesCovered) {
    // With five purchases of 10 to 50, marking rows 1 and 3 selects v2 (20) and v4 (40), giving 20
    // + 40 = 60.
    Mudar([&] { ComprasJson = Compras({10, 20, 30, 40, 50}); });
    Abrir("c1");
    Pagina->VistaPessoa->ListaCompras->Marcar(1, true);
    Pagina->VistaPessoa->ListaCompras->Marcar(3, true);
    double soma = 0;
    // ComprasDaBaixa returns the covered purchases and writes their balance sum into soma through
    // the reference.
    TCompras cobertas = Pagina->VistaPessoa->ComprasDaBaixa(soma);
    ASSERT_EQ(cobertas.size(), 2u);
    EXPECT_DOUBLE_EQ(soma, 60);
    Pagina->AbrirLancamento(1);
    // The suggested value follows the marked sum, not the whole balance, and the body lists only
    // the marked ids.
    EXPECT_EQ(Pagina->Lancamento->CampoValor->text(), QStringLiteral("60,00"));
    Pagina->Lancamento->Confirmar();
    ASSERT_EQ(CorposAcao().size(), 1u);
    EXPECT_NE(CorposAcao()[0].find(R"("pedidoIds":["v2","v4"],"valor":60.00)"), std::string::npos)
        << CorposAcao()[0];

    // With nothing marked, every open purchase is covered: 10 + 20 + 30 + 40 + 50 = 150 across 5
    // purchases. The paid p9 is left out.
    Pagina->VistaPessoa->ListaCompras->DesmarcarTodos();
    cobertas = Pagina->VistaPessoa->ComprasDaBaixa(soma);
    EXPECT_EQ(cobertas.size(), 5u);
    EXPECT_DOUBLE_EQ(soma, 150);
}

TEST_F(LancamentoCaderneta, NothingOpen) {
    Mudar([&] { ComprasJson = Compras({}); });
    Abrir("c1");
    // With only the paid purchase, the dialog refuses to open and the person view shows the
    // warning card instead.
    Pagina->AbrirLancamento(1);
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_TRUE(Pagina->Lancamento->isHidden());
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Atenção"));
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(),
              QStringLiteral("Nada em aberto para dar baixa."));

    // Open when the dialog opens, nothing open any more at confirmation.
    Mudar([&] { ComprasJson = Compras({12}); });
    Abrir("c1");
    Pagina->AbrirLancamento(1);
    ASSERT_EQ(Pagina->Lancamento->Modo, 1);
    // A balance of 0.004, under half a cent, counts as nothing open. Confirmation checks the
    // balances again rather than trusting what held when the dialog opened.
    for (TCompra& c : Pagina->VistaPessoa->Compras)
        c.saldo = 0.004;
    Pagina->Lancamento->Confirmar();
    EXPECT_EQ(Erro(), QStringLiteral("Nada em aberto para dar baixa."));
    EXPECT_TRUE(CorposAcao().empty());
}

// ---------------------------------------------------------------------------------------------
// Manual entry

TEST_F(LancamentoCaderneta, EntriesForStaffAndCustomers) {
    Abrir("f1");
    // For staff, mode 2 is a voucher whose description is required and which has no payment form.
    Pagina->AbrirLancamento(2);
    EXPECT_EQ(Pagina->Lancamento->Titulo->text(), QStringLiteral("Lançar vale"));
    EXPECT_EQ(Pagina->Lancamento->Subtitulo->text(),
              QStringLiteral("Marcos Pereira: o valor entra na carteira dele."));
    EXPECT_EQ(Pagina->Lancamento->RotuloValor->text(), QStringLiteral("Valor (R$)"));
    EXPECT_TRUE(Pagina->Lancamento->CampoValor->text().isEmpty());
    EXPECT_EQ(Pagina->Lancamento->RotuloSegundo->text(),
              QStringLiteral("Descrição (obrigatória: ex. adiantamento, vale gasolina)"));
    EXPECT_FALSE(Pagina->Lancamento->CampoDescricao->parentWidget()->isHidden());
    EXPECT_TRUE(Pagina->Lancamento->ComboForma->isHidden());
    EXPECT_EQ(Pagina->Lancamento->BotaoConfirmar->Legenda(), QStringLiteral("Lançar"));

    Pagina->Lancamento->CampoValor->setText(QStringLiteral("25,50"));
    // A description of blanks only is refused, so it is checked after trimming.
    Pagina->Lancamento->CampoDescricao->setText(QStringLiteral("   "));
    Pagina->Lancamento->Confirmar();
    EXPECT_EQ(Erro(), QStringLiteral("Descreva o vale (ex.: adiantamento, vale gasolina)."));
    EXPECT_TRUE(CorposAcao().empty());
    Pagina->Lancamento->CampoDescricao->setText(QStringLiteral(" adiantamento "));
    Pagina->Lancamento->Confirmar();
    ASSERT_EQ(CorposAcao().size(), 1u);
    // An entry body has no pedidoIds and no forma. The description is sent trimmed, as
    // "adiantamento".
    EXPECT_EQ(CorposAcao()[0], R"({"acao":"lancar","tipo":"funcionario","id":"f1",)"
                               R"("valor":25.50,"descricao":"adiantamento"})");
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Lançado"));
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(),
              QStringLiteral("R$ 25,50 para Marcos Pereira."));

    Abrir("c1");
    // For a customer the description is optional and still goes as an empty string. Bodies
    // accumulate across the test, so this one is index 1.
    Pagina->AbrirLancamento(2);
    EXPECT_EQ(Pagina->Lancamento->Titulo->text(), QStringLiteral("Lançar débito no fiado"));
    EXPECT_EQ(Pagina->Lancamento->Subtitulo->text(),
              QStringLiteral("Ana Souza: o valor entra na caderneta dele."));
    EXPECT_EQ(Pagina->Lancamento->RotuloSegundo->text(), QStringLiteral("Descrição (opcional)"));
    Pagina->Lancamento->CampoValor->setText(QStringLiteral("7,00"));
    Pagina->Lancamento->Confirmar();
    ASSERT_EQ(CorposAcao().size(), 2u);
    EXPECT_EQ(CorposAcao()[1],
              R"({"acao":"lancar","tipo":"cliente","id":"c1","valor":7.00,"descricao":""})");
}

TEST_F(LancamentoCaderneta, FailureLinesKeepTheDialogAndItsValues) {
    struct TCaso {
        int modo;
        std::string pessoa;
        TRespostaSimulada resposta;
        bool semInternet;
        const char* inicio;
        bool avisoDeEnvio;  // the "may have been recorded" sentence
    };
    // A refusal from the server passes its own message on, and a 500 status is named in the
    // message. A request with no answer gets the "may have been recorded" sentence. Offline mode
    // stops the request before it goes out, so it gets no such sentence.
    const TCaso casos[] = {
        {1, "c1", Resposta(200, R"({"ok":false,"erro":"Conta travada."})"), false,
         "Não deu baixa: Conta travada.", false},
        {1, "c1", SemResposta(), false, "Não deu baixa: ", true},
        {2, "f1", Resposta(500, "oops"), false,
         "Não lançou: Resposta inesperada do servidor (500).", false},
        {2, "f1", SemResposta(), false, "Não lançou: ", true},
        {2, "c1", SemResposta(), true, "Não lançou: Modo sem internet.", false},
    };
    const QString frase =
        QStringLiteral(" Pode ter entrado: confira as compras antes de tentar de novo.");
    for (const TCaso& c : casos) {
        // Each case installs its reply under the lock before the person is opened.
        Mudar([&] { RespostaAcao = c.resposta; });
        // Offline mode is cleared so opening the person and loading still work, and the case's own
        // setting is applied only just before confirming.
        ModoSemInternet = false;
        Abrir(c.pessoa);
        Pagina->AbrirLancamento(c.modo);
        Pagina->Lancamento->CampoValor->setText(QStringLiteral("5,00"));
        Pagina->Lancamento->CampoDescricao->setText(QStringLiteral("gasolina"));
        ModoSemInternet = c.semInternet;
        Pagina->Lancamento->Confirmar();
        const QString e = Erro();
        EXPECT_TRUE(e.startsWith(QString::fromUtf8(c.inicio))) << e.toStdString();
        // The sentence must appear exactly when the request went out without an answer, and never
        // otherwise.
        EXPECT_EQ(e.endsWith(frase), c.avisoDeEnvio) << e.toStdString();
        // Failures are painted in the error colour on the dialog's error line.
        EXPECT_EQ(Pagina->Lancamento->Erro->palette().color(QPalette::WindowText),
                  CorRGB(0xE7000B));
        EXPECT_EQ(Pagina->Lancamento->Modo, c.modo);
        EXPECT_FALSE(Pagina->Lancamento->isHidden());
        // The dialog stays in the same mode with the typed value kept, so the user can retry
        // without retyping.
        EXPECT_EQ(Pagina->Lancamento->CampoValor->text(), QStringLiteral("5,00"));
    }
    // ModoSemInternet is a global, so it is reset here or later tests would run offline.
    ModoSemInternet = false;
}

TEST_F(LancamentoCaderneta, APersonWhoPaidEverythingReopensWithZero) {
    Abrir("c1");
    Pagina->AbrirLancamento(1);
    // After the settlement, the server reports Ana as gone from the debtors and with no open
    // purchases.
    Mudar([&] {
        DevedoresJson = ListaDevedores(false);
        ComprasJson = Compras({});
        RespostaAcao = Resposta(200, R"({"ok":true,"aplicado":100})");
    });
    Pagina->Lancamento->Confirmar();
    // The debtor list is read again after success, leaving only Marcos in the data and on screen.
    EXPECT_EQ(Pagina->Devedores.size(), 1u) << "the debtors were loaded again";
    EXPECT_EQ(Pagina->ListaDevedores->Items.Count(), 1);
    // The settled person stays open, showing zero open purchases and zero owed rather than being
    // closed.
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c1");
    EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[3]->text(), QStringLiteral("Compras em aberto: 0"));
    EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[5]->text(), QStringLiteral("Em aberto: R$ 0,00"));
    // The card reports the value sent, the suggested whole balance of R$ 100,00.
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TextoCartao(), QStringLiteral("R$ 100,00 de Ana Souza."));
}

TEST_F(LancamentoCaderneta, AFailedReloadAfterSuccessNeverShowsAFalseZero) {
    Abrir("c1");
    Pagina->AbrirLancamento(1);
    Pagina->Lancamento->CampoValor->setText(QStringLiteral("10,00"));
    // The action succeeds but the following read of the debtors fails.
    Mudar([&] { DevedoresJson = R"({"ok":false,"erro":"Sem acesso."})"; });
    Pagina->Lancamento->Confirmar();
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c1");
    // The debtors could not be read again: the person keeps what was known, not "paid all".
    EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[5]->text(), QStringLiteral("Em aberto: R$ 100,00"));
    // The success card still shows, and the debtor rows already on screen are not cleared.
    EXPECT_EQ(Pagina->VistaPessoa->Aviso->TituloCartao(), QStringLiteral("Baixa registrada"));
    EXPECT_EQ(Pagina->ListaDevedores->Items.Count(), 2) << "the rows on screen stay";
}

TEST_F(LancamentoCaderneta, CancelAndOpeningAPersonCloseTheDialog) {
    Abrir("c1");
    Pagina->AbrirLancamento(2);
    EXPECT_EQ(Pagina->Lancamento->Modo, 2);
    // While the dialog is open, a purchase does not open its sale.
    TListView* compras = Pagina->VistaPessoa->ListaCompras;
    // Clicks the middle of the first purchase row, just below the header.
    QTest::mouseClick(compras, Qt::LeftButton, {},
                      QPoint(compras->LarguraConteudo() / 2,
                             compras->AlturaCabecalho + compras->AlturaDaLinha(0) / 2));
    EXPECT_TRUE(Pagina->VistaVenda->isHidden());
    QTest::mouseClick(Pagina->Lancamento->BotaoCancelar, Qt::LeftButton);
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_TRUE(Pagina->Lancamento->isHidden());
    // Opening another person also closes an open dialog, not only Cancel.
    Pagina->AbrirLancamento(2);
    Abrir("f1");
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_TRUE(Pagina->Lancamento->isHidden());
}

TEST_F(LancamentoCaderneta, TheValueFieldTakesOnlyDigitsAndSeparators) {
    Abrir("c1");
    Pagina->AbrirLancamento(2);
    Pagina->Lancamento->CampoValor->setFocus();
    // Letters, the dash and the space are dropped, and the digits fill from the right as cents, so
    // 1234 becomes 12,34.
    QTest::keyClicks(Pagina->Lancamento->CampoValor, QStringLiteral("1a2-3 4"));
    EXPECT_EQ(Pagina->Lancamento->CampoValor->text(), QStringLiteral("12,34"));
    // Backspace drops the last digit and shifts right, so 123 becomes 1,23.
    QTest::keyClick(Pagina->Lancamento->CampoValor, Qt::Key_Backspace);
    EXPECT_EQ(Pagina->Lancamento->CampoValor->text(), QStringLiteral("1,23"));
}

// ---------------------------------------------------------------------------------------------
// The person picker

TObjetoJson Cliente(const std::string& id, const std::string& nome, bool ativo, double usado = 0) {
    // A customer row with a credit limit of 300 and the used credit given, which defaults to 0.
    return TObjetoJson()
        .Texto("id", id)
        .Texto("nome", nome)
        .Texto("contato", "11988887777")
        .Valor("limite_credito", 300)
        .Valor("credito_usado", usado)
        .Logico("ativo", ativo);
}

TObjetoJson Funcionario(const std::string& id, const std::string& nome, bool ativo) {
    // A staff row with a wallet limit of 200, 64.9 already used and a null user_id.
    return TObjetoJson()
        .Texto("id", id)
        .Texto("nome", nome)
        .Texto("funcao", "Caixa")
        .Valor("limite_carteira", 200)
        .Valor("carteira_usado", 64.9)
        .Logico("ativo", ativo)
        .Nulo("user_id");
}

// The picker fixture. The inactive "Ana Velha" and "Ana Antiga" share the "an" prefix, so a search
// proves inactive people are filtered out.
class EscolhaCaderneta : public LancamentoCaderneta {
protected:
    void SetUp() override {
        LancamentoCaderneta::SetUp();
        TListaJson clientes;
        clientes.Objeto(Cliente("c1", "Ana Souza", true, 100))
            .Objeto(Cliente("c7", "Ana Lima", true))
            .Objeto(Cliente("c8", "Ana Velha", false));
        TListaJson funcionarios;
        funcionarios.Objeto(Funcionario("f1", "Marcos Pereira", true))
            .Objeto(Funcionario("f5", "Ana Antiga", false))
            .Objeto(Funcionario("f6", "Anabela Reis", true));
        // These REST tables are served by Api, not by the credit-book handlers, so
        // ContarRequisicoes on Api counts only picker searches.
        Api->Responder("GET", "/rest/v1/clientes", 200, clientes.Json());
        Api->Responder("GET", "/rest/v1/vendedores", 200, funcionarios.Json());
    }
    void DispararTimer() {
        // Delivers a timer event carrying the timer's own id, which makes QTimer emit timeout at
        // once and stop itself because it is single-shot. This skips the 300 ms wait.
        QTimerEvent evento(Pagina->Escolha->TimerEscolha->timerId());
        QCoreApplication::sendEvent(Pagina->Escolha->TimerEscolha, &evento);
    }
    // One "name|type" string per picker row, read from the first two columns.
    QStringList Linhas() const {
        QStringList r;
        for (int i = 0; i < Pagina->Escolha->ListaEscolha->Items.Count(); ++i)
            r << Pagina->Escolha->ListaEscolha->TextoCelula(i, 0) + "|" +
                     Pagina->Escolha->ListaEscolha->TextoCelula(i, 1);
        return r;
    }
};

TEST_F(EscolhaCaderneta, OneSearch300msAfterTypingAndOnlyActivePeople) {
    Abrir("c1");
    Pagina->AbrirLancamento(2);
    // The "new" button closes the open person and dialog and opens the side panel on the picker.
    QTest::mouseClick(Pagina->BotaoNovo, Qt::LeftButton);
    EXPECT_FALSE(Pagina->VistaPessoa->PessoaAberta);
    EXPECT_EQ(Pagina->Lancamento->Modo, 0);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Lançar na caderneta"));
    EXPECT_FALSE(Pagina->Escolha->isHidden());
    EXPECT_EQ(Pagina->Escolha->geometry(), Pagina->Painel->Corpo->rect());
    // The list sits 24 px in and 124 px down, is 412 px wide and spans the panel body's height
    // minus 148.
    EXPECT_EQ(Pagina->Escolha->ListaEscolha->geometry(),
              QRect(24, 124, 412, Pagina->Painel->Corpo->height() - 148));
    EXPECT_FALSE(Pagina->Escolha->TimerEscolha->isActive())
        << "emptying the field searches nothing";

    QTest::keyClicks(Pagina->Escolha->CampoEscolha, QStringLiteral("an"));
    EXPECT_TRUE(Pagina->Escolha->TimerEscolha->isActive());
    EXPECT_TRUE(Pagina->Escolha->TimerEscolha->isSingleShot());
    EXPECT_EQ(Pagina->Escolha->TimerEscolha->interval(), 300);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u) << "nothing while typing";
    // A single timeout makes exactly one request per table, and none were made while typing.
    DispararTimer();
    EXPECT_FALSE(Pagina->Escolha->TimerEscolha->isActive());
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/clientes"), 1u);
    EXPECT_EQ(Api->ContarRequisicoes("GET", "/rest/v1/vendedores"), 1u);
    // "an" matches Ana Souza, Ana Lima and Anabela Reis. The inactive entries are dropped, and
    // customers are listed before staff.
    EXPECT_EQ(Linhas(),
              (QStringList{"Ana Souza|Cliente", "Ana Lima|Cliente", "Anabela Reis|Funcionário"}));
    ASSERT_EQ(Pagina->Escolha->Escolhas.size(), 3u);
    // total comes from credito_usado (100) or carteira_usado (64.9), and limite comes from
    // limite_credito.
    EXPECT_EQ(Pagina->Escolha->Escolhas[0].total, 100);
    EXPECT_EQ(Pagina->Escolha->Escolhas[0].limite, 300);
    EXPECT_EQ(Pagina->Escolha->Escolhas[2].funcao, "Caixa");
    EXPECT_EQ(Pagina->Escolha->Escolhas[2].total, 64.9);

    // Blanks only: no search, no rows.
    Pagina->Escolha->CampoEscolha->setText(QStringLiteral("  "));
    // Blank-only text, once the timer fires, leaves the list empty.
    DispararTimer();
    EXPECT_TRUE(Linhas().isEmpty());
}

TEST_F(EscolhaCaderneta, ACustomerOwingNothingOpensTheEntry) {
    Pagina->AbrirEscolhaPessoa();
    Pagina->Escolha->CampoEscolha->setText(QStringLiteral("lima"));
    // Calls the search directly, so the timer plays no part. Lower-case "lima" still finds "Ana
    // Lima", so matching ignores case.
    Pagina->Escolha->BuscarPessoas();
    ASSERT_EQ(Linhas(), QStringList{"Ana Lima|Cliente"});
    const QRect r = Pagina->Escolha->ListaEscolha->CalcularRetanguloCelula(0, 0).ParaQRect();
    QTest::mouseClick(Pagina->Escolha->ListaEscolha, Qt::LeftButton, {}, r.center());
    // Choosing someone closes the picker and opens that person straight into an entry dialog.
    // Someone owing nothing shows 0 purchases and "(0 dias)".
    EXPECT_TRUE(Pagina->Escolha->isHidden());
    EXPECT_TRUE(Pagina->VistaPessoa->PessoaAberta);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.id, "c7");
    EXPECT_EQ(Pagina->VistaPessoa->LinhasPessoa[3]->text(), QStringLiteral("Compras em aberto: 0"));
    EXPECT_TRUE(Pagina->VistaPessoa->LinhasPessoa[4]->text().endsWith(QStringLiteral("(0 dias)")))
        << Pagina->VistaPessoa->LinhasPessoa[4]->text().toStdString();
    EXPECT_EQ(Pagina->Lancamento->Modo, 2);
    EXPECT_EQ(Pagina->Lancamento->Titulo->text(), QStringLiteral("Lançar débito no fiado"));

    // A debtor found in the picker opens as the debtors list has them.
    Pagina->AbrirEscolhaPessoa();
    Pagina->Escolha->CampoEscolha->setText(QStringLiteral("souza"));
    Pagina->Escolha->BuscarPessoas();
    // Picks by row index. The person opens with the debtor list's own count and total (3 and 100),
    // not just the picker's data.
    Pagina->Escolha->EscolherPessoa(0);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.qtdPedidos, 3);
    EXPECT_EQ(Pagina->VistaPessoa->Pessoa.total, 100);
    EXPECT_EQ(Pagina->Lancamento->Titulo->text(), QStringLiteral("Lançar débito no fiado"));
}

}  // namespace teste_ucadernetapg_lancamento
