// The staff page over the backend stand-ins (REST for the list and the edits, the site for the
// creation with the login): the control sets of a new and an existing member, the card lines,
// the number texts, the checks that stop a save, the creation body and its dialogs, the row
// colours of the wallet, the portal callback, activation and the relayout.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/ufila.h"
#include "core/ujson.h"
#include "core/ulojaexemplo.h"
#include "modo_demo_teste.h"
#include "sales/ufuncionarios.h"
#include "sales/ufuncionariospg.h"
#include "sales/ulinhacli.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace teste_ufuncionariospg {

using namespace ov;
using namespace ov::teste;

// The page's first list query must hit this exact path: company emp-1, active members first, then
// by name, up to 1000 rows from offset 0.
const std::string kListaFuncionarios =
    "/rest/v1/vendedores?select=id,nome,funcao,contato,email,cpf_cnpj,comissao_pct,"
    "limite_desconto_pct,meta_mensal,limite_carteira,carteira_usado,autoriza_cancelamento,"
    "externo,ativo,user_id,criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&"
    "offset=0";
const std::string kCriar = "/api/pdv/funcionario";

// Counts ConsultarPagina calls while leaving its behaviour unchanged, so tests can tell whether
// Ativar queried again.
class TPaginaFuncionariosContada : public TPaginaFuncionarios {
public:
    int Consultas = 0;

protected:
    bool ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                         std::string& erro) override {
        ++Consultas;
        return TPaginaFuncionarios::ConsultarPagina(consulta, inicio, temMais, erro);
    }
};

// One staff row with the columns the list shows; by default there is no wallet limit, nothing
// used, and the member is active.
TObjetoJson MembroEquipe(const std::string& id, const std::string& nome, const std::string& funcao,
                         double limite = 0, double usado = 0, bool ativo = true) {
    return TObjetoJson()
        .Texto("id", id)
        .Texto("nome", nome)
        .Texto("funcao", funcao)
        .Valor("limite_carteira", limite)
        .Valor("carteira_usado", usado)
        .Logico("ativo", ativo)
        .Texto("criado_em", "2025-01-02T08:00:00+00:00");
}

// The label's text colour as "#rrggbb", compared with the page's red and green.
QString Rgb(const QLabel* r) {
    return r->palette().color(QPalette::WindowText).name();
}

class PaginaFuncionarios : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        CadastroFuncionarios().Limpar();
        // Saves of existing members are PATCHes to vendedores, answered 204 here.
        Api->Responder("PATCH", "/rest/v1/vendedores", 204, "");
    }
    void TearDown() override {
        // The page is destroyed before the queue ends and the store is cleared.
        Pagina.reset();
        EncerrarFila();
        CadastroFuncionarios().Limpar();
        TTesteBackend::TearDown();
    }

    void Abrir(const TListaJson& lista) {
        // The answer must be registered before Ativar runs the list query.
        Api->Responder("GET", kListaFuncionarios, 200, lista.Json());
        Pagina = std::make_unique<TPaginaFuncionariosContada>();
        Pagina->resize(1280, 800);
        Pagina->show();
        // The dialog is replaced: each question is recorded as "title|message|ok|cancel" and
        // answered with RespostaPergunta, so nothing blocks and each test chooses the answer.
        Pagina->Perguntar = [this](const QString& t, const QString& m, const QString& ok,
                                   const QString& c) {
            Perguntas << t + "|" + m + "|" + ok + "|" + c;
            return RespostaPergunta;
        };
        Pagina->Ativar();
    }

    static TListaJson Equipe() {
        TListaJson lista;
        // Ana fills every field and has a login; Bruno has no function and 50 used with no limit;
        // Carla has used 150 of a 100 limit; Davi is inactive.
        lista
            .Objeto(MembroEquipe("f1", "Ana", "Caixa")
                        .Texto("email", "ana@loja.com")
                        .Texto("cpf_cnpj", "52998224725")
                        .Valor("comissao_pct", 12.5)
                        .Valor("meta_mensal", 1500)
                        .Texto("user_id", "u-1"))
            .Objeto(MembroEquipe("f2", "Bruno", "", 0, 50))
            .Objeto(MembroEquipe("f3", "Carla", "Gerente", 100, 150))
            .Objeto(MembroEquipe("f4", "Davi", "Cozinha", 0, 0, false));
        return lista;
    }

    // Row of the first result with that name, or -1.
    int LinhaDe(const std::string& nome) const {
        for (size_t i = 0; i < Pagina->Resultados.size(); ++i)
            if (Pagina->Resultados[i].nome == nome) return static_cast<int>(i);
        return -1;
    }

    // Runs the list's custom draw handler on the row, starting from black, and returns whatever
    // colour the handler leaves.
    QColor CorLinha(int linha) {
        QColor cor(Qt::black);
        bool padrao = true;
        Pagina->Lista->OnCustomDrawItem(Pagina->Lista, Pagina->Lista->Items[linha], 0, padrao, cor);
        return cor;
    }

    std::unique_ptr<TPaginaFuncionariosContada> Pagina;
    QStringList Perguntas;
    bool RespostaPergunta = true;
};

// With 0 places only the decimals needed are shown (12.5 gives "12,5", 3 gives "3"); with 2 places
// the value is padded (1500 gives "1500,00"); a comma is always the separator.
TEST(FuncionariosTextos, NumbersOfTheForm) {
    const struct {
        double Valor;
        int Casas;
        const char* Texto;
    } casos[] = {{12.5, 0, "12,5"},      {3, 0, "3"},          {0, 0, "0"},
                 {0.25, 0, "0,25"},      {1500, 2, "1500,00"}, {0, 2, "0,00"},
                 {1234.5, 2, "1234,50"}, {-2.5, 0, "-2,5"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormatarNumeroFuncionario(c.Valor, c.Casas), QString::fromUtf8(c.Texto))
            << c.Valor;
}

TEST_F(PaginaFuncionarios, ControlSetsCardAndNumbers) {
    Abrir(Equipe());
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("4 funcionário(s)"));
    // Selecting a row opens the side panel on that member.
    Pagina->Lista->SetItemIndex(LinhaDe("Ana"));
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Ana"));
    // An existing member shows the card, the portal and wallet buttons and the open amount, while
    // the function combo, CPF, note and e-mail stay hidden.
    for (QWidget* w :
         {static_cast<QWidget*>(Pagina->Cartao), static_cast<QWidget*>(Pagina->BotaoPortal),
          static_cast<QWidget*>(Pagina->BotaoCarteira),
          static_cast<QWidget*>(Pagina->RotuloEmAberto)})
        EXPECT_TRUE(w->isVisibleTo(Pagina->Painel));
    for (QWidget* w : {static_cast<QWidget*>(Pagina->ComboFuncao), Pagina->CampoCpf->parentWidget(),
                       static_cast<QWidget*>(Pagina->Nota), Pagina->CampoEmail->parentWidget()})
        EXPECT_FALSE(w->isVisibleTo(Pagina->Painel));
    EXPECT_EQ(Pagina->LinhasCartao[0]->text(), QStringLiteral("Função: Caixa"));
    EXPECT_EQ(Pagina->LinhasCartao[1]->text(), QStringLiteral("E-mail: ana@loja.com"));
    // The eleven CPF digits come out grouped as 529.982.247-25.
    EXPECT_EQ(Pagina->LinhasCartao[2]->text(), QStringLiteral("CPF: 529.982.247-25"));
    EXPECT_EQ(Pagina->LinhasCartao[3]->text(), QStringLiteral("Acesso ao sistema: Sim"));
    // The lines stand in the middle of the card: the last one is not crowded at its edge.
    EXPECT_EQ(Pagina->LinhasCartao[0]->geometry().top(),
              Pagina->Cartao->height() - 1 - Pagina->LinhasCartao[3]->geometry().bottom());
    // The number fields use the same formatting: commission and discount with 0 places, target and
    // wallet limit with 2, so a missing discount shows "0".
    EXPECT_EQ(Pagina->CampoComissao->text(), QStringLiteral("12,5"));
    EXPECT_EQ(Pagina->CampoMeta->text(), QStringLiteral("1500,00"));
    EXPECT_EQ(Pagina->CampoDesconto->text(), QStringLiteral("0"));
    EXPECT_EQ(Pagina->CampoLimiteCarteira->text(), QStringLiteral("0,00"));
    // Loading a member into the fields does not count as an edit.
    EXPECT_FALSE(Pagina->Sujo);

    Pagina->Lista->SetItemIndex(LinhaDe("Davi"));
    // An inactive member gets "(inactive)" after the function, separated by three spaces.
    EXPECT_EQ(Pagina->LinhasCartao[0]->text(), QStringLiteral("Função: Cozinha   (inativo)"));
    EXPECT_EQ(Pagina->LinhasCartao[1]->text(), QStringLiteral("E-mail: —"));
    EXPECT_EQ(Pagina->LinhasCartao[2]->text(), QStringLiteral("CPF: —"));
    EXPECT_EQ(Pagina->LinhasCartao[3]->text(), QStringLiteral("Acesso ao sistema: Não"));
    Pagina->Lista->SetItemIndex(LinhaDe("Bruno"));
    EXPECT_EQ(Pagina->LinhasCartao[0]->text(), QStringLiteral("Função: —"));

    // A new member swaps the control sets: the card is hidden, the creation fields appear, the
    // function starts at Caixa, the numbers reset and focus goes to the name.
    Pagina->NovoFuncionario();
    EXPECT_TRUE(Pagina->Novo);
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Novo funcionário"));
    for (QWidget* w :
         {static_cast<QWidget*>(Pagina->Cartao), static_cast<QWidget*>(Pagina->BotaoPortal),
          static_cast<QWidget*>(Pagina->BotaoCarteira)})
        EXPECT_FALSE(w->isVisibleTo(Pagina->Painel));
    for (QWidget* w : {static_cast<QWidget*>(Pagina->ComboFuncao), Pagina->CampoCpf->parentWidget(),
                       static_cast<QWidget*>(Pagina->Nota), Pagina->CampoEmail->parentWidget()})
        EXPECT_TRUE(w->isVisibleTo(Pagina->Painel));
    EXPECT_EQ(Pagina->ComboFuncao->ObterTexto(), QStringLiteral("Caixa"));
    EXPECT_EQ(Pagina->CampoMeta->text(), QStringLiteral("0,00"));
    EXPECT_EQ(Pagina->CampoComissao->text(), QStringLiteral("0"));
    EXPECT_EQ(Pagina->CampoLimiteCarteira->text(), QStringLiteral("0,00"));
    EXPECT_EQ(Pagina->CampoNome->text(), QString());
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoNome);
    EXPECT_FALSE(Pagina->Sujo);
}

TEST_F(PaginaFuncionarios, AnUnreadableNumberStopsTheSave) {
    Abrir(Equipe());
    Pagina->Lista->SetItemIndex(LinhaDe("Ana"));
    // The key filter drops "x" and ";" but keeps "9", which is appended to "12,5".
    QTest::keyClicks(Pagina->CampoComissao, QStringLiteral("x;9"));  // the key filter
    EXPECT_EQ(Pagina->CampoComissao->text(), QStringLiteral("12,59"));
    // setText bypasses the key filter, as a paste would, so the save itself has to reject the
    // text.
    Pagina->CampoComissao->setText(QStringLiteral("1,2,3"));  // as pasted
    // Earlier requests are forgotten, so the counts below see only what this save sends.
    Api->EsquecerRequisicoes();
    Pagina->Salvar();
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->MensagemFormulario->text(),
              QStringLiteral("A comissão está em formato inválido. Use números, por exemplo "
                             "10,50."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#e7000b"));
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoComissao);
    // A refused save neither queues anything nor sends anything.
    EXPECT_EQ(ContarItensFila(), 0);
    EXPECT_EQ(Api->ContarRequisicoes() + Site->ContarRequisicoes(), 0u);

    // An empty field reads as 0; Enter walks and saves from the wallet limit.
    Pagina->CampoComissao->clear();
    Pagina->CampoNome->setFocus();
    // Enter on the name moves focus to the next field, WhatsApp, without saving.
    QTest::keyClick(Pagina->CampoNome, Qt::Key_Return);
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoWhatsApp);
    // Enter on the wallet limit, the last field, saves instead of moving on.
    QTest::keyClick(Pagina->CampoLimiteCarteira, Qt::Key_Return);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QStringLiteral("Salvo: Ana"));
    const int ana = LinhaDe("Ana");
    ASSERT_GE(ana, 0);
    // The cleared commission was saved as 0; the target kept its 1500.
    EXPECT_EQ(Pagina->Resultados[static_cast<size_t>(ana)].comissao_pct, 0);
    EXPECT_EQ(Pagina->Resultados[static_cast<size_t>(ana)].meta_mensal, 1500);
}

TEST_F(PaginaFuncionarios, RefusedAndOfflineSaves) {
    Abrir(Equipe());
    Pagina->Lista->SetItemIndex(LinhaDe("Ana"));
    // A commission of 150 is refused with a message starting "Não salvou: "; the form stays open
    // and dirty, and nothing is queued.
    Pagina->CampoComissao->setText(QStringLiteral("150"));
    Pagina->Salvar();
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->Sujo);
    EXPECT_TRUE(Pagina->MensagemFormulario->text().startsWith(QStringLiteral("Não salvou: ")))
        << Pagina->MensagemFormulario->text().toStdString();
    EXPECT_EQ(ContarItensFila(), 0);

    // Offline, the save closes the panel, queues one item and updates the row on this computer.
    ModoSemInternet = true;
    Pagina->CampoComissao->setText(QStringLiteral("15"));
    Pagina->CampoWhatsApp->setText(QStringLiteral("(11) 91234-5678"));
    Pagina->Salvar();
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->RotuloMensagem->text(),
              QStringLiteral("Sem internet: \"Ana\" ficou salvo NESTE computador e vai para o "
                             "servidor quando a internet voltar."));
    EXPECT_EQ(ContarItensFila(), 1);
    const TFunc& ana = Pagina->Resultados[static_cast<size_t>(LinhaDe("Ana"))];
    EXPECT_EQ(ana.comissao_pct, 15);
    // The formatted WhatsApp is stored as digits only.
    EXPECT_EQ(ana.contato, "11912345678");
    EXPECT_EQ(ana.funcao, "Caixa");  // not editable on an existing member
    // The offline flag is shared, so it is turned off again before the test ends.
    ModoSemInternet = false;
}

TEST_F(PaginaFuncionarios, CreationBodyNoticeAndFailure) {
    Abrir(Equipe());
    // The first creation attempt is answered ok:false, and the server's erro text is what the page
    // must show.
    Site->Responder("POST", kCriar, 200,
                    R"({"ok":false,"erro":"CPF já cadastrado em outro funcionário."})");
    Pagina->NovoFuncionario();
    Pagina->CampoNome->setText(QStringLiteral("Zé Lima"));
    QTest::keyClicks(Pagina->CampoWhatsApp, QStringLiteral("11987654321"));
    QTest::keyClicks(Pagina->CampoCpf, QStringLiteral("52998224725"));
    // The spaces around the e-mail are trimmed in the body sent below.
    QTest::keyClicks(Pagina->CampoEmail, QStringLiteral(" ze@loja.com "));
    Pagina->ComboFuncao->DefinirIndice(1);
    Pagina->CampoComissao->setText(QStringLiteral("2,5"));
    Pagina->Salvar();
    // A refused creation raises a dialog with the server text, repeats it in red on the form and
    // keeps the panel open on the new member.
    ASSERT_EQ(Perguntas.size(), 1);
    EXPECT_EQ(Perguntas[0], QStringLiteral("Funcionário não foi criado|CPF já cadastrado em outro "
                                           "funcionário.|Entendi|Fechar"));
    EXPECT_EQ(Pagina->MensagemFormulario->text(),
              QStringLiteral("Não criou: CPF já cadastrado em outro funcionário."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#e7000b"));
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->Novo);

    Site->EsquecerRequisicoes();
    Site->Responder("POST", kCriar, 200,
                    R"({"ok":true,"aviso":"A senha foi pro WhatsApp do Zé."})");
    Pagina->Salvar();
    const auto pedidos = Site->Requisicoes();
    ASSERT_EQ(pedidos.size(), 1u);
    // The body sends the document as "cpf", the numbers with two decimals and the trimmed e-mail;
    // index 1 of the combo comes out as "Vendedor".
    EXPECT_EQ(
        pedidos[0].Corpo,
        R"({"nome":"Zé Lima","funcao":"Vendedor","contato":"11987654321","email":"ze@loja.com","cpf":"52998224725","comissao_pct":2.50,"limite_desconto_pct":0.00,"meta_mensal":0.00,"limite_carteira":0.00,"autoriza_cancelamento":false,"externo":false})");
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_FALSE(Pagina->Novo);
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QStringLiteral("Funcionário criado: Zé Lima"));
    // Success is shown in green on the page's message label, and the site's notice in a second
    // dialog.
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#0a8a3c"));
    ASSERT_EQ(Perguntas.size(), 2);
    EXPECT_EQ(Perguntas[1],
              QStringLiteral("Funcionário criado|A senha foi pro WhatsApp do Zé.|Entendi|Fechar"));
}

TEST_F(PaginaFuncionarios, ADocumentWhoseCheckDigitsFailIsNotSent) {
    Abrir(Equipe());
    Site->Responder("POST", kCriar, 200, R"({"ok":true})");
    const struct {
        const char* Digitado;
        const char* Mensagem;  // empty: created
    } casos[] = {
        {"12345678900", "Esse CPF não existe: os dois últimos números não fecham com o resto."},
        {"11111111111", "Esse CPF não existe: os dois últimos números não fecham com o resto."},
        {"11222333000100", "Esse CNPJ não existe: os dois últimos números não fecham com o resto."},
        // Another length, whatever the check digits: refused as a customer's is.
        {"272544480266", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"2725444802", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"5299822472512", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"529.982.247-2A", "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14."},
        {"12345678909", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        Site->EsquecerRequisicoes();
        Pagina->NovoFuncionario();
        Pagina->CampoNome->setText(QStringLiteral("Zé Lima"));
        QTest::keyClicks(Pagina->CampoCpf, QString::fromUtf8(c.Digitado));
        Pagina->Salvar();
        // An empty message marks the case that must be created.
        const bool criado = *c.Mensagem == 0;
        EXPECT_EQ(Site->ContarRequisicoes("POST", kCriar), criado ? 1u : 0u);
        EXPECT_EQ(Pagina->Painel->EstaAberto(), !criado);
        if (!criado) {
            EXPECT_EQ(Pagina->MensagemFormulario->text(), QString::fromUtf8(c.Mensagem));
            // After a refusal the focus returns to the CPF field.
            EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoCpf);
            // Clears the dirty mark so the next round does not start on an edited form.
            Pagina->Sujo = false;
        }
    }
}

TEST_F(PaginaFuncionarios, WalletColoursPortalAndActivation) {
    Abrir(Equipe());
    // Opening the page ran one list query.
    EXPECT_EQ(Pagina->Consultas, 1);
    // Bruno has no limit, so 50 used stays black; Carla is over her limit and goes red; inactive
    // Davi is grey.
    EXPECT_EQ(CorLinha(LinhaDe("Bruno")), QColor(Qt::black));  // limit 0, never red
    EXPECT_EQ(CorLinha(LinhaDe("Carla")), CorRGB(0xE7000B));
    EXPECT_EQ(CorLinha(LinhaDe("Davi")), CorRGB(0x999999));
    EXPECT_EQ(CorLinha(LinhaDe("Ana")), QColor(Qt::black));
    // Column 4 holds the amount used, column 3 the status and column 5 the creation date as
    // dd/mm/yyyy.
    EXPECT_EQ(Pagina->Lista->TextoCelula(LinhaDe("Bruno"), 4), QStringLiteral("50,00"));
    EXPECT_EQ(Pagina->Lista->TextoCelula(LinhaDe("Davi"), 3), QStringLiteral("Inativo"));
    EXPECT_EQ(Pagina->Lista->TextoCelula(LinhaDe("Ana"), 5), QStringLiteral("02/01/2025"));
    Pagina->Lista->SetItemIndex(LinhaDe("Bruno"));
    // The open amount is black while within the limit and red for Carla, who is over it.
    EXPECT_EQ(Pagina->RotuloEmAberto->text(), QStringLiteral("R$ 50,00"));
    EXPECT_EQ(Rgb(Pagina->RotuloEmAberto), QStringLiteral("#000000"));
    Pagina->Lista->SetItemIndex(LinhaDe("Carla"));
    EXPECT_EQ(Rgb(Pagina->RotuloEmAberto), QStringLiteral("#e7000b"));

    Pagina->BotaoPortal->AoClicar(Pagina->BotaoPortal);  // unset: nothing happens
    int portal = 0;
    Pagina->AoAbrirPortal = [&portal] { ++portal; };
    QTest::mouseClick(Pagina->BotaoPortal, Qt::LeftButton);
    EXPECT_EQ(portal, 1);

    // With rows already loaded, a second Ativar sends no new query.
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Consultas, 1);  // the rows stay as they were

    // Opening the wallet reads orders, answered empty here.
    Api->Responder("GET", "/rest/v1/pedidos", 200, "[]");
    Pagina->AbrirCarteira();
    EXPECT_FALSE(Pagina->PainelLinha->isHidden());
    EXPECT_TRUE(Pagina->PainelLinha->ModoCarteira());
}

// With an empty list, Ativar queries again: the count goes from 1 to 2.
TEST_F(PaginaFuncionarios, ActivationSearchesAnEmptyList) {
    Abrir(TListaJson());
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("nenhum funcionário"));
    EXPECT_EQ(Pagina->Consultas, 1);
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Consultas, 2);
}

TEST_F(PaginaFuncionarios, RelayoutAndDiscard) {
    TListaJson lista;
    // Sixty members come back, but the label reports 50 with more to come.
    for (int i = 0; i < 60; ++i) {
        char nome[24];
        std::snprintf(nome, sizeof nome, "Pessoa %02d", i);
        lista.Objeto(MembroEquipe("f" + std::to_string(i), nome, "Caixa"));
    }
    Abrir(lista);
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("50 funcionários (tem mais)"));
    // spare 522 over the minimums: 313 to "Nome", 130 to "Função", 79 to "WhatsApp"
    const int fechado[6] = {483, 230, 199, 90, 100, 110};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), fechado[i]) << i;
    // The message label runs under the list across the page, 32 pixels in from each side.
    EXPECT_EQ(Pagina->RotuloMensagem->geometry(), QRect(32, 120, 1216, 22));
    // Demo scene 2 selects row 2 and opens the panel, which narrows the columns.
    Pagina->MostrarCenaDemo(2);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 2);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // spare 82: 49, 20 and 13
    const int aberto[6] = {219, 120, 133, 90, 100, 110};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), aberto[i]) << i;
    // The save button sits at the bottom of the panel, with the form message just above it.
    EXPECT_EQ(Pagina->BotaoSalvar->geometry(), QRect(24, 698, 392, 40));
    EXPECT_EQ(Pagina->MensagemFormulario->geometry(), QRect(24, 652, 392, 40));

    // One typed letter is enough to make the form dirty.
    QTest::keyClicks(Pagina->CampoNome, QStringLiteral("z"));
    RespostaPergunta = false;
    // Scene 222 would start a new member; the discard question is answered "keep editing", so the
    // edit stays.
    Pagina->MostrarCenaDemo(222);
    ASSERT_EQ(Perguntas.size(), 1);
    EXPECT_EQ(Perguntas[0],
              QStringLiteral("Alterações não salvas|Você alterou este funcionário e não salvou. "
                             "Descartar as alterações?|Descartar|Continuar editando"));
    EXPECT_FALSE(Pagina->Novo);
    // A row change is asked about too; the refusal keeps row 2 and its member f2.
    Pagina->Lista->SetItemIndex(5);
    EXPECT_EQ(Perguntas.size(), 2);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 2);
    EXPECT_EQ(Pagina->Atual.id, "f2");
    RespostaPergunta = true;
    // Accepting the discard starts a new member and leaves no row selected.
    Pagina->MostrarCenaDemo(222);
    EXPECT_TRUE(Pagina->Novo);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), -1);
}

class PaginaFuncionariosDemo : public TTesteModoDemo {
protected:
    // The sample shop is reset before and after each test, so one test's scenes cannot leak into
    // the next.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
        CadastroFuncionarios().Limpar();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        CadastroFuncionarios().Limpar();
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }
};

TEST_F(PaginaFuncionariosDemo, ScenesCreationAndSaveSendNothing) {
    TPaginaFuncionarios pagina;
    pagina.resize(1280, 800);
    pagina.show();
    pagina.Ativar();
    ASSERT_GT(pagina.Lista->Items.Count(), 2);
    // Scene 23 selects row 2 and opens its wallet timeline.
    pagina.MostrarCenaDemo(23);
    EXPECT_EQ(pagina.Lista->ItemIndex(), 2);
    EXPECT_FALSE(pagina.PainelLinha->isHidden());
    EXPECT_TRUE(pagina.PainelLinha->ModoCarteira());
    pagina.Salvar();
    EXPECT_FALSE(pagina.Painel->EstaAberto());
    pagina.MostrarCenaDemo(222);
    ASSERT_TRUE(pagina.Novo);
    pagina.CampoNome->setText(QStringLiteral("Funcionário Novo"));
    // In demo mode creating a member closes the panel and reports success in the same way.
    pagina.Salvar();
    EXPECT_FALSE(pagina.Painel->EstaAberto());
    EXPECT_EQ(pagina.RotuloMensagem->text(),
              QStringLiteral("Funcionário criado: Funcionário Novo"));
}

}  // namespace teste_ufuncionariospg
