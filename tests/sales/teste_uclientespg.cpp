// The customers page over the backend stand-ins (REST for the list and the saves, the site for
// the CNPJ registry and the postcode service): search count lines, paging, debounce and keys,
// the relayout in numbers, the CNPJ and CEP fills, the limit mask, the saved record online and
// offline, the row colours, and the unsaved-changes question.
#include "ambiente.h"
#include "backend_teste.h"
#include "colunas_teste.h"
#include "core/uclientes.h"
#include "core/ufila.h"
#include "core/ujson.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "modo_demo_teste.h"
#include "sales/uclientespg.h"
#include "sales/ulinhacli.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"
#include "marca_foco_teste.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

namespace teste_uclientespg {

using namespace ov;
using namespace ov::teste;

// Abrir registers its answer under this exact path, so the page's first list query must produce it
// as written: company emp-1, active rows first and then by name, up to 1000 rows from offset 0.
const std::string kListaClientes =
    "/rest/v1/clientes?select=id,nome,nome_fantasia,contato,email,cpf_cnpj,inscricao_estadual,"
    "cep,logradouro,numero,complemento,bairro,cidade,uf,limite_credito,credito_usado,ativo,"
    "criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&offset=0";
const std::string kCnpj = "/api/pdv/cnpj";
const std::string kCep = "/ws/01310100/json/";

// True while any application override cursor is set, the wait cursor included.
bool HaCursorSobreposto() {
    return QGuiApplication::overrideCursor() != nullptr;
}

// The page with its searches counted, and whether a wait cursor was up as a search began or
// once it had its answer (outside the store's own wait).
class TPaginaClientesContada : public TPaginaClientes {
public:
    // Every call to ConsultarPagina since construction, first pages and later pages alike.
    int Consultas = 0;
    // Sticky: once any sample sees an override cursor it stays true until a test resets it.
    bool CursorForaDaEspera = false;

protected:
    // Samples the cursor just before and just after the base call, so a cursor the store raises
    // and drops inside the call is not seen; that is how the hourglass test separates the store's
    // own wait from a cursor left around the search.
    bool ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                         std::string& erro) override {
        ++Consultas;
        CursorForaDaEspera |= HaCursorSobreposto();
        const bool ok = TPaginaClientes::ConsultarPagina(consulta, inicio, temMais, erro);
        CursorForaDaEspera |= HaCursorSobreposto();
        return ok;
    }
};

// One customer row shaped like the REST list; criado_em is fixed so the date column reads
// 09/03/2025 everywhere.
TObjetoJson Linha(const std::string& id, const std::string& nome, double limite = 0,
                  double usado = 0, bool ativo = true) {
    return TObjetoJson()
        .Texto("id", id)
        .Texto("nome", nome)
        .Valor("limite_credito", limite)
        .Valor("credito_usado", usado)
        .Logico("ativo", ativo)
        .Texto("criado_em", "2025-03-09T10:00:00+00:00");
}

// Label text colour as lowercase #rrggbb, compared with the colours the page uses for its success
// and error lines.
QString Rgb(const QLabel* r) {
    return r->palette().color(QPalette::WindowText).name();
}

class PaginaClientes : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        CadastroClientes().Limpar();
        ::setenv("ORVALIS_CEP_URL", Site->Endereco().c_str(), 1);
        RecarregarConfiguracao();
        // Default save answers: POST gives 201 with a server id, PATCH gives 204; a test that
        // wants a refusal overrides PATCH.
        Api->Responder("POST", "/rest/v1/clientes", 201, R"([{"id":"srv-9"}])");
        Api->Responder("PATCH", "/rest/v1/clientes", 204, "");
    }
    void TearDown() override {
        // The page is destroyed first, then the queue is shut down and the customer store cleared
        // for the next test.
        Pagina.reset();
        EncerrarFila();
        CadastroClientes().Limpar();
        ::unsetenv("ORVALIS_CEP_URL");
        TTesteBackend::TearDown();
    }

    // The page at 1280 x 800 over the given customers, activated once.
    void Abrir(const TListaJson& lista) {
        // Registered before the page exists, so the search that Ativar runs finds its answer.
        Api->Responder("GET", kListaClientes, 200, lista.Json());
        Pagina = std::make_unique<TPaginaClientesContada>();
        Pagina->resize(1280, 800);
        Pagina->show();
        // Replaces the modal question: each one is recorded as title|message|ok|cancel and
        // answered with RespostaPergunta, so no dialog ever blocks.
        Pagina->Perguntar = [this](const QString& t, const QString& m, const QString& ok,
                                   const QString& c) {
            Perguntas << t + "|" + m + "|" + ok + "|" + c;
            return RespostaPergunta;
        };
        Pagina->Ativar();
    }

    // Rows named "Cliente 000", "Cliente 001", … with ids c0, c1, …; the zero padding makes name
    // order equal index order, so row i of the list is customer ci.
    static TListaJson Varios(int n) {
        TListaJson lista;
        for (int i = 0; i < n; ++i) {
            char nome[24];
            std::snprintf(nome, sizeof nome, "Cliente %03d", i);
            lista.Objeto(Linha("c" + std::to_string(i), nome));
        }
        return lista;
    }

    // Fires the pending debounce at once by sending the timer its own timer event, which QTimer
    // turns into timeout; asserts that a pause is actually pending.
    void DispararDebounce() {
        ASSERT_TRUE(Pagina->Temporizador->isActive());
        QTimerEvent evento(Pagina->Temporizador->timerId());
        QCoreApplication::sendEvent(Pagina->Temporizador, &evento);
    }

    // Runs the list's draw hook for one row, starting from black, and returns whatever colour the
    // hook leaves.
    QColor CorLinha(int linha) {
        QColor cor(Qt::black);
        bool padrao = true;
        Pagina->Lista->OnCustomDrawItem(Pagina->Lista, Pagina->Lista->Items[linha], 0, padrao, cor);
        return cor;
    }

    std::unique_ptr<TPaginaClientesContada> Pagina;
    QStringList Perguntas;
    bool RespostaPergunta = true;
};

// MascararCentavos reads the digits alone as cents: "123" gives 1,23, "0,012" keeps 012 and gives
// 0,12, letters alone give empty, and 12 digits give 123.456.789,01; DataCadastroBr needs a full
// date, so "2025-03-9" gives empty.
TEST(ClientesTextos, MoneyStripMaskAndDates) {
    EXPECT_EQ(ReaisSemPrefixo("R$ 500,00"), "500,00");
    EXPECT_EQ(ReaisSemPrefixo("R$\xC2\xA0"
                              "500,00"),
              "500,00");
    EXPECT_EQ(ReaisSemPrefixo(FormatarReais(1234.5)), "1.234,50");
    EXPECT_EQ(ReaisSemPrefixo("500,00"), "500,00");
    const struct {
        const char* Digitado;
        const char* Mostrado;
    } casos[] = {
        {"1", "0,01"},        {"12", "0,12"}, {"123", "1,23"}, {"0,012", "0,12"},
        {"000", "0,00"},      {"", ""},       {"abc", ""},     {"123456789012", "123.456.789,01"},
        {"R$ 50,00", "50,00"}};
    for (const auto& c : casos)
        EXPECT_EQ(MascararCentavos(QString::fromUtf8(c.Digitado)), QString::fromUtf8(c.Mostrado))
            << c.Digitado;
    EXPECT_EQ(DataCadastroBr("2025-03-09T10:00:00"), QStringLiteral("09/03/2025"));
    EXPECT_EQ(DataCadastroBr("2025-03-9"), QString());
}

// Three opens, with 0, 7 and 60 rows; between them the page is dropped and the store cleared so
// each open loads its own answer instead of the list kept in memory.
TEST_F(PaginaClientes, CountLinesAndPaging) {
    Abrir(TListaJson());
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("nenhum cliente"));
    EXPECT_EQ(Pagina->Lista->Items.Count(), 0);
    Pagina.reset();
    CadastroClientes().Limpar();

    Abrir(Varios(7));
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("7 cliente(s)"));
    Pagina.reset();
    CadastroClientes().Limpar();

    // 60 rows: the first page shows 50 and the count line says there are more.
    Abrir(Varios(60));
    EXPECT_EQ(Pagina->Consultas, 1);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 50);
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("50 clientes (tem mais)"));
    // Column 3 holds the status text and column 5 the signup date.
    EXPECT_EQ(Pagina->Lista->TextoCelula(0, 3), QStringLiteral("Ativo"));
    EXPECT_EQ(Pagina->Lista->TextoCelula(0, 5), QStringLiteral("09/03/2025"));
    // Far from the end nothing more is asked.
    Pagina->Lista->DefinirRolagem(40);
    EXPECT_EQ(Pagina->Consultas, 1);
    // Reaching the end asks once more: 50 + 10 = 60 rows, and the count line drops "tem mais".
    Pagina->Lista->DefinirRolagem(Pagina->Lista->RolagemMaxima());
    EXPECT_EQ(Pagina->Consultas, 2);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 60);
    EXPECT_EQ(Pagina->Resultados.size(), 60u);
    EXPECT_EQ(Pagina->Resultados[50].nome, "Cliente 050");
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("60 cliente(s)"));
    // No page is asked once has-more is false.
    Pagina->Lista->DefinirRolagem(0);
    Pagina->Lista->DefinirRolagem(Pagina->Lista->RolagemMaxima());
    Pagina->Reajustar();
    EXPECT_EQ(Pagina->Consultas, 2);
}

TEST_F(PaginaClientes, DebounceEnterAndDown) {
    Abrir(Varios(7));
    ASSERT_EQ(Pagina->Consultas, 1);
    // The debounce pause is 350 ms.
    EXPECT_EQ(Pagina->Temporizador->interval(), 350);
    // Typing only arms the timer; the search waits for the pause.
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral("Cliente"));
    EXPECT_EQ(Pagina->Consultas, 1);  // nothing while typing
    DispararDebounce();
    EXPECT_EQ(Pagina->Consultas, 2);  // one search after the pause
    EXPECT_FALSE(Pagina->Temporizador->isActive());
    EXPECT_EQ(Pagina->Lista->Items.Count(), 7);

    // Return searches at once and cancels the pending pause; " 003" narrows the list to the one
    // row "Cliente 003".
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral(" 003"));
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
    EXPECT_EQ(Pagina->Consultas, 3);
    EXPECT_FALSE(Pagina->Temporizador->isActive());
    ASSERT_EQ(Pagina->Lista->Items.Count(), 1);
    EXPECT_EQ(Pagina->Lista->Items[0]->Caption, QStringLiteral("Cliente 003"));

    // Down from the search field moves the focus to the list and selects its first row, which
    // opens that customer (c3).
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Down);
    EXPECT_EQ(Pagina->focusWidget(), Pagina->Lista);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 0);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());  // the selection opens the customer
    EXPECT_EQ(Pagina->Atual.id, "c3");
}

TEST_F(PaginaClientes, FailedSearchKeepsTheRows) {
    Abrir(Varios(3));
    // Clearing memory and deleting the saved emp-1 list makes the search go to the server, which
    // gives no answer; the rows already shown must stay.
    CadastroClientes().Limpar();
    std::filesystem::remove(PastaDados() + "clientes-emp-1.json");
    Api->Responder("GET", kListaClientes, SemResposta());
    Pagina->Buscar(false);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 3);
    EXPECT_TRUE(Pagina->RotuloMensagem->text().startsWith(QStringLiteral("Não consegui buscar: ")))
        << Pagina->RotuloMensagem->text().toStdString();
    // The failure line uses the page's error colour.
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#e7000b"));
}

// Rows of the load without an id or a name are left out of the list, and every new search says
// how many in the page's message line (a search that only pages on does not).
TEST_F(PaginaClientes, RowsTheLoadLeftOutAreToldInTheMessageLine) {
    // Two whole rows plus three bad ones: an empty id, a missing name, and an entry that is not an
    // object; all three are counted in the message.
    TListaJson lista = Varios(2);
    lista.Objeto(TObjetoJson().Texto("id", "").Texto("nome", "Sem código"))
        .Objeto(TObjetoJson().Texto("id", "c9"))
        .Texto("nem objeto");
    Abrir(lista);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    const QString aviso = QStringLiteral(
        "O servidor mandou 3 linhas de clientes sem identificação ou sem nome; elas ficaram de "
        "fora da lista.");
    EXPECT_EQ(Pagina->RotuloMensagem->text(), aviso);
    // Cleared by hand, the note comes back on the next full search.
    Pagina->RotuloMensagem->clear();
    Pagina->Buscar(false);
    EXPECT_EQ(Pagina->RotuloMensagem->text(), aviso);

    // A load with every row whole says nothing.
    Pagina.reset();
    CadastroClientes().Limpar();
    Abrir(Varios(2));
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QString());
}

// A search answered from memory shows no hourglass at all; one that must wait for the store's
// load shows the program's hourglass once the wait passed 100 ms, and only during the wait.
TEST_F(PaginaClientes, TheHourglassShowsOnlyWhileASearchWaitsPastTheLimit) {
    // Counts the store's wait signals and records whether the wait cursor is up at the moment of
    // signalling.
    int sinais = 0;
    bool ampulhetaNaEspera = false;
    DefinirSinalEsperaCarga([&sinais, &ampulhetaNaEspera] {
        // The holder is made before the cursor check, so the check sees the cursor it puts up; the
        // store keeps it for the length of the wait.
        auto ampulheta = std::make_shared<TCursorEspera>();
        ++sinais;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        ampulhetaNaEspera = cursor && cursor->shape() == Qt::WaitCursor;
        return ampulheta;
    });
    // Removes the signal on every way out of the test, an ASSERT's early return included.
    struct TSemSinal {
        ~TSemSinal() { DefinirSinalEsperaCarga(nullptr); }
    } semSinal;
    ASSERT_FALSE(HaCursorSobreposto());
    Abrir(Varios(3));
    // Counters reset after the opening search, so only what follows counts.
    sinais = 0;
    Pagina->CursorForaDaEspera = false;
    Api->EsquecerRequisicoes();

    // In memory: typed queries and the empty one again.
    QTest::keyClicks(Pagina->CampoBusca, QStringLiteral("Cliente 001"));
    QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 1);
    // clear() edits the field and arms the debounce; stopping it leaves the explicit Buscar as the
    // only search, so Consultas is 1 + 1 + 1 = 3.
    Pagina->CampoBusca->clear();
    Pagina->Temporizador->stop();
    Pagina->Buscar(false);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 3);
    EXPECT_EQ(Pagina->Consultas, 3);
    EXPECT_EQ(sinais, 0);
    EXPECT_FALSE(Pagina->CursorForaDaEspera);
    // No request at all: both searches were answered from memory.
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    // The list must be loaded again and the answer is slow.
    CadastroClientes().Limpar();
    // A 400 ms answer, past the 100 ms limit, so the signal fires exactly once and the cursor is
    // gone afterwards.
    Api->Responder("GET", kListaClientes,
                   Resposta(200, Varios(4).Json(), std::chrono::milliseconds(400)));
    Pagina->Buscar(false);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 4);
    EXPECT_EQ(sinais, 1);
    EXPECT_TRUE(ampulhetaNaEspera);
    EXPECT_FALSE(Pagina->CursorForaDaEspera);
    EXPECT_FALSE(HaCursorSobreposto());
}

TEST_F(PaginaClientes, RelayoutInNumbers) {
    Abrir(Varios(3));
    auto* anel = Pagina->CampoBusca->parentWidget();
    // At 1280 wide the button ends at 1210 + 38 = 1248, a 32 px margin; the search ring runs 32 to
    // 1194, 16 px short of the button; the list is 1216 wide from x 32 and ends at 152 + 624 =
    // 776.
    EXPECT_EQ(Pagina->BotaoNovo->geometry(), QRect(1210, 76, 38, 38));
    EXPECT_EQ(anel->geometry(), QRect(32, 76, 1162, 38));
    EXPECT_EQ(Pagina->CampoBusca->geometry(), QRect(12, 9, 1138, 22));
    EXPECT_EQ(Pagina->RotuloMensagem->geometry(), QRect(32, 120, 1216, 22));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 152, 1216, 624));
    // spare 462 over the minimums: 277 to "Nome", 92 to "CPF / CNPJ", 93 to "Celular"
    const int fechado[6] = {447, 222, 203, 110, 120, 110};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), fechado[i]) << i;

    Pagina->Lista->SetItemIndex(0);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // The form fills the right 440 px (840 + 440 = 1280); the button moves to 840 − 32 − 38 = 770,
    // and the list narrows to 808 − 32 = 776.
    EXPECT_EQ(Pagina->Painel->geometry(), QRect(840, 0, 440, 800));
    EXPECT_EQ(Pagina->BotaoNovo->geometry(), QRect(770, 76, 38, 38));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 152, 776, 624));
    // Beside the form every column stays; spare 22: 13, 4 and 5
    const int aberto[6] = {183, 134, 115, 110, 120, 110};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), aberto[i]) << i;
    // The save button keeps 24 px on each side of the 440 px form (392 wide); the message sits
    // above it, from 648 to 692.
    EXPECT_EQ(Pagina->BotaoSalvar->geometry(), QRect(24, 698, 392, 40));
    EXPECT_EQ(Pagina->MensagemFormulario->geometry(), QRect(24, 648, 392, 44));

    const QRect antes = Pagina->Lista->geometry();
    // A resize to 699 x 600 leaves the list and the button where they were at 1280.
    Pagina->resize(699, 600);
    EXPECT_EQ(Pagina->Lista->geometry(), antes);
    EXPECT_EQ(Pagina->BotaoNovo->geometry(), QRect(770, 76, 38, 38));
}

// A CNPJ and a phone number are never shortened: on the page widths of 1024, 1366 and 1920 px
// windows, with the form closed and open, the columns that give way are "Cadastro" and then
// "Situação", and what stays fits the list.
TEST_F(PaginaClientes, CnpjAndPhoneAreNeverShortened) {
    // A 14-digit CNPJ and an 11-digit mobile number, the longest values these two columns hold.
    TListaJson lista;
    lista.Objeto(Linha("c1", "Mercearia Boa Vista")
                     .Texto("cpf_cnpj", "11222333000181")
                     .Texto("contato", "11987654321"));
    lista.Objeto(
        Linha("c2", "Ana Paula").Texto("cpf_cnpj", "52998224725").Texto("contato", "1134567890"));
    Abrir(lista);
    TListView* l = Pagina->Lista;
    const struct {
        int largura;
        bool aberto;
    } casos[] = {{814, false}, {1156, false}, {1156, true}, {1280, true}, {1710, true}};
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.largura) + (c.aberto ? " aberto" : " fechado");
        Pagina->resize(c.largura, 800);
        if (c.aberto) {
            l->SetItemIndex(0);
            ASSERT_TRUE(Pagina->Painel->EstaAberto()) << nome;
        } else {
            // Nothing is dirty here, so closing asks no question.
            Pagina->FecharPainel();
        }
        ConferirColunasCabem(*l, nome);
        for (int linha = 0; linha < l->Items.Count(); ++linha)
            for (int coluna : {1, 2})
                EXPECT_FALSE(l->TextoCortado(linha, coluna)) << nome << " " << linha;
        // Column 4, the amount owed, must keep some width.
        EXPECT_GT(l->Columns[4]->Width(), 0) << nome;
    }
}

TEST_F(PaginaClientes, CnpjLookupRules) {
    TListaJson lista;
    lista.Objeto(Linha("c1", "Loja Um").Texto("cpf_cnpj", "11222333000181"));
    Abrir(lista);
    Site->Responder(
        "POST", kCnpj, 200,
        R"({"ok":true,"dados":{"nome":"EMPRESA X LTDA","fantasia":"X DOCES","situacao":"ATIVA","cep":"01310100","logradouro":"AV PAULISTA","numero":"100","bairro":"BELA VISTA","cidade":"SÃO PAULO","uf":"SP"}})");
    Pagina->Lista->SetItemIndex(0);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    // The stored digits come back masked, and opening a stored CNPJ looks nothing up.
    EXPECT_EQ(Pagina->CampoCpfCnpj->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 0u);  // a stored CNPJ asks nothing
    EXPECT_FALSE(Pagina->Sujo);

    // One digit changed and back asks once; only empty fields are filled.
    Pagina->CampoCpfCnpj->setCursorPosition(static_cast<int>(Pagina->CampoCpfCnpj->text().size()));
    // Backspace leaves 13 digits, too few to ask; typing the 1 back restores 14 and asks once.
    QTest::keyClick(Pagina->CampoCpfCnpj, Qt::Key_Backspace);
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 0u);
    QTest::keyClicks(Pagina->CampoCpfCnpj, QStringLiteral("1"));
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 1u);
    // The name was already set and stays; the empty fields are filled, and the registry's capitals
    // come back in title case ("X DOCES" gives "X Doces").
    EXPECT_EQ(Pagina->CampoNome->text(), QStringLiteral("Loja Um"));
    EXPECT_EQ(Pagina->CampoFantasia->text(), QStringLiteral("X Doces"));
    EXPECT_EQ(Pagina->CampoRua->text(), QStringLiteral("Av Paulista"));
    EXPECT_EQ(Pagina->CampoNumero->text(), QStringLiteral("100"));
    EXPECT_EQ(Pagina->CampoCidade->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(Pagina->CampoUf->text(), QStringLiteral("SP"));
    EXPECT_EQ(Pagina->CampoCep->text(), QStringLiteral("01310-100"));
    EXPECT_TRUE(Pagina->Sujo);
    EXPECT_EQ(Pagina->MensagemFormulario->text(),
              QStringLiteral("Dados da Receita preenchidos. Confira e complete o celular e o "
                             "e-mail."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#0a8a3c"));
    // The CEP arrived filled by the CNPJ answer, so no postcode lookup follows.
    EXPECT_EQ(Site->ContarRequisicoes("GET", kCep), 0u);  // the filled CEP asks nothing

    // A failure is not repeated for the same 14 digits.
    Site->Responder("POST", kCnpj, 200, R"({"ok":false,"erro":"CNPJ não encontrado."})");
    Pagina->CampoCpfCnpj->setCursorPosition(static_cast<int>(Pagina->CampoCpfCnpj->text().size()));
    QTest::keyClick(Pagina->CampoCpfCnpj, Qt::Key_Backspace);
    QTest::keyClicks(Pagina->CampoCpfCnpj, QStringLiteral("1"));
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 2u);
    EXPECT_EQ(Pagina->MensagemFormulario->text(), QStringLiteral("CNPJ não encontrado."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#e7000b"));
    // The field already holds 14 digits; the extra keystroke is dropped, the text is unchanged,
    // and no new request goes out.
    QTest::keyClicks(Pagina->CampoCpfCnpj, QStringLiteral("5"));  // a 15th digit is not kept
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 2u);

    // A company that is not active fills anyway and says so in red.
    Site->Responder("POST", kCnpj, 200,
                    R"({"ok":true,"dados":{"nome":"Y","situacao":"BAIXADA","ativa":false}})");
    // The cursor is still at the end after the last typing, so Backspace again removes the final
    // digit.
    QTest::keyClick(Pagina->CampoCpfCnpj, Qt::Key_Backspace);
    QTest::keyClicks(Pagina->CampoCpfCnpj, QStringLiteral("1"));
    EXPECT_EQ(Site->ContarRequisicoes("POST", kCnpj), 3u);
    EXPECT_EQ(Pagina->MensagemFormulario->text(),
              QStringLiteral("Atenção: este CNPJ consta como BAIXADA na Receita. Dados "
                             "preenchidos mesmo assim."));
    EXPECT_EQ(Rgb(Pagina->MensagemFormulario), QStringLiteral("#e7000b"));
}

TEST_F(PaginaClientes, ACnpjWithLettersIsTypedLookedUpAndSaved) {
    Abrir(Varios(1));
    Site->Responder("POST", kCnpj, 200,
                    R"({"ok":true,"dados":{"nome":"NOVA EMPRESA LTDA","situacao":"ATIVA"}})");
    Pagina->NovoCliente();
    QTest::keyClicks(Pagina->CampoCpfCnpj, QStringLiteral("12abc34501de35"));
    // Letters are taken in CNPJ positions and shown upper case in the usual mask.
    EXPECT_EQ(Pagina->CampoCpfCnpj->text(), QStringLiteral("12.ABC.345/01DE-35"));
    ASSERT_EQ(Site->ContarRequisicoes("POST", kCnpj), 1u);
    // The only site request so far, so index 0 is the lookup; the body carries the bare value in
    // upper case.
    EXPECT_EQ(Site->Requisicoes()[0].Corpo, R"({"cnpj":"12ABC34501DE35"})");
    EXPECT_EQ(Pagina->CampoNome->text(), QStringLiteral("Nova Empresa Ltda"));
    // A save that succeeds closes the form.
    Pagina->Salvar();
    EXPECT_FALSE(Pagina->Painel->EstaAberto()) << Pagina->MensagemFormulario->text().toStdString();
    const auto salvo = std::find_if(Pagina->Resultados.begin(), Pagina->Resultados.end(),
                                    [](const TCli& c) { return c.nome == "Nova Empresa Ltda"; });
    ASSERT_NE(salvo, Pagina->Resultados.end());
    EXPECT_EQ(salvo->cpf_cnpj, "12ABC34501DE35");
    // Searched by that CNPJ, masked or bare, it is found by its document, not by names.
    for (const QString& busca :
         {QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("12abc34501de35")}) {
        Pagina->CampoBusca->clear();
        QTest::keyClicks(Pagina->CampoBusca, busca);
        QTest::keyClick(Pagina->CampoBusca, Qt::Key_Return);
        ASSERT_EQ(Pagina->Lista->Items.Count(), 1) << busca.toStdString();
        EXPECT_EQ(Pagina->Lista->Items[0]->Caption, QStringLiteral("Nova Empresa Ltda"));
    }
}

TEST_F(PaginaClientes, ANewOrChangedDocumentMustClose) {
    TListaJson lista;
    lista.Objeto(Linha("c1", "Antigo").Texto("cpf_cnpj", "12345678900"));
    Abrir(lista);
    const std::string cpf = "Esse CPF não existe: os dois últimos números não fecham com o resto.";
    const std::string cnpj =
        "Esse CNPJ não existe: os dois últimos números não fecham com o resto.";
    // The first three fail their check digits (eleven equal digits included); the last two pass
    // and save.
    const struct {
        const char* Digitado;
        std::string Mensagem;  // empty: saved
    } casos[] = {
        {"12345678900", cpf}, {"11111111111", cpf},   {"11222333000100", cnpj},
        {"12345678909", ""},  {"12345678000608", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Digitado);
        Pagina->NovoCliente();
        Pagina->CampoNome->setText(QStringLiteral("Novo"));
        QTest::keyClicks(Pagina->CampoCpfCnpj, QString::fromUtf8(c.Digitado));
        Pagina->Salvar();
        EXPECT_EQ(Pagina->Painel->EstaAberto(), !c.Mensagem.empty());
        if (!c.Mensagem.empty()) {
            EXPECT_EQ(Pagina->MensagemFormulario->text(), QString::fromStdString(c.Mensagem));
            EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoCpfCnpj);
            // Clearing Sujo lets the next NovoCliente open without the discard question.
            Pagina->Sujo = false;
        }
    }
    // A stored document saves as before while it is left as it was.
    Pagina->Lista->SetItemIndex(0);
    ASSERT_EQ(Pagina->Atual.id, "c1");
    Pagina->CampoNome->setText(QStringLiteral("Antigo Renomeado"));
    Pagina->Salvar();
    EXPECT_FALSE(Pagina->Painel->EstaAberto()) << Pagina->MensagemFormulario->text().toStdString();
}

TEST_F(PaginaClientes, CepFillsTheAddress) {
    Abrir(Varios(1));
    Site->Responder(
        "GET", kCep, 200,
        R"({"cep":"01310-100","logradouro":"Avenida Paulista","bairro":"Bela Vista","localidade":"São Paulo","uf":"SP"})");
    Pagina->NovoCliente();
    // Neighbourhood, city and UF are set first; after the lookup only the neighbourhood keeps its
    // value, while city and UF take the service's.
    Pagina->CampoBairro->setText(QStringLiteral("Centro"));
    Pagina->CampoCidade->setText(QStringLiteral("Rio"));
    Pagina->CampoUf->setText(QStringLiteral("RJ"));
    // Seven digits ask nothing; the eighth asks once.
    QTest::keyClicks(Pagina->CampoCep, QStringLiteral("0131010"));
    EXPECT_EQ(Site->ContarRequisicoes("GET", kCep), 0u);
    QTest::keyClicks(Pagina->CampoCep, QStringLiteral("0"));
    EXPECT_EQ(Site->ContarRequisicoes("GET", kCep), 1u);
    EXPECT_EQ(Pagina->CampoRua->text(), QStringLiteral("Avenida Paulista"));
    EXPECT_EQ(Pagina->CampoBairro->text(), QStringLiteral("Centro"));  // a filled one stays
    EXPECT_EQ(Pagina->CampoCidade->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(Pagina->CampoUf->text(), QStringLiteral("SP"));
    // Focus moves on to the number, which the service does not give.
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoNumero);

    // With Rua filled nothing is asked.
    QTest::keyClick(Pagina->CampoCep, Qt::Key_Backspace);
    QTest::keyClicks(Pagina->CampoCep, QStringLiteral("0"));
    EXPECT_EQ(Site->ContarRequisicoes("GET", kCep), 1u);
}

TEST_F(PaginaClientes, LimitFieldMaskAndLoad) {
    TListaJson lista;
    lista.Objeto(Linha("c1", "Ana", 500));
    Abrir(lista);
    Pagina->Lista->SetItemIndex(0);
    // A stored 500 shows as 500,00, and loading it does not mark the form dirty.
    EXPECT_EQ(Pagina->CampoLimite->text(), QStringLiteral("500,00"));
    EXPECT_FALSE(Pagina->Sujo);

    Pagina->NovoCliente();
    // A new customer starts at 0,00; it is cleared so the keystrokes build the value from nothing.
    EXPECT_EQ(Pagina->CampoLimite->text(), QStringLiteral("0,00"));
    Pagina->CampoLimite->clear();
    for (const auto& [tecla, texto] :
         {std::pair{"1", "0,01"}, {"2", "0,12"}, {"a", "0,12"}, {"3", "1,23"}}) {
        QTest::keyClicks(Pagina->CampoLimite, QString::fromUtf8(tecla));
        EXPECT_EQ(Pagina->CampoLimite->text(), QString::fromUtf8(texto)) << tecla;
    }
    Pagina->CampoLimite->clear();
    QTest::keyClicks(Pagina->CampoLimite, QStringLiteral("123456789012"));
    EXPECT_EQ(Pagina->CampoLimite->text(), QStringLiteral("123.456.789,01"));
    TCli lido;
    // LerFormulario reads the masked text back as 123456789.01.
    ASSERT_TRUE(Pagina->LerFormulario(lido));
    EXPECT_DOUBLE_EQ(lido.limite_credito, 123456789.01);

    // A text the mask never saw (set while the page filled the form) that does not parse
    // stops the save with the field focused.
    Pagina->Ocupado = true;
    Pagina->CampoLimite->setText(QStringLiteral("1,2,3"));
    Pagina->Ocupado = false;
    // Forgetting earlier requests lets the count below show that a refused limit sends nothing.
    Api->EsquecerRequisicoes();
    Pagina->Salvar();
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->MensagemFormulario->text(),
              QStringLiteral("O limite está em formato inválido. Use números, por exemplo "
                             "500,00."));
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoLimite);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
}

TEST_F(PaginaClientes, SavedRecordAndTheFormKeys) {
    Abrir(Varios(2));
    Pagina->NovoCliente();
    // A new form has its own title, no timeline button, focus on CPF / CNPJ, and R$ 0,00 owed.
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Novo cliente"));
    EXPECT_FALSE(Pagina->BotaoLinhaTempo->isVisibleTo(Pagina->Painel));
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoCpfCnpj);
    EXPECT_EQ(Pagina->RotuloEmAberto->text(), QStringLiteral("R$ 0,00"));
    // The surrounding spaces are gone in the saved name; Return in the name field moves on to
    // Fantasia.
    QTest::keyClicks(Pagina->CampoNome, QStringLiteral("  Bia Lima "));
    QTest::keyClick(Pagina->CampoNome, Qt::Key_Return);
    EXPECT_EQ(Pagina->focusWidget(), Pagina->CampoFantasia);
    // The comma in the e-mail is saved as a dot, and "sp" as "SP".
    QTest::keyClicks(Pagina->CampoEmail, QStringLiteral("bia@loja,com"));
    QTest::keyClicks(Pagina->CampoCelular, QStringLiteral("11987654321"));
    QTest::keyClicks(Pagina->CampoUf, QStringLiteral("sp"));
    // "15000" typed as cents is 150,00, so the saved limit is 150; Return here saves.
    QTest::keyClicks(Pagina->CampoLimite, QStringLiteral("15000"));
    QTest::keyClick(Pagina->CampoLimite, Qt::Key_Return);  // saves

    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->RotuloMensagem->text(), QStringLiteral("Salvo: Bia Lima"));
    EXPECT_EQ(Rgb(Pagina->RotuloMensagem), QStringLiteral("#0a8a3c"));
    // The two loaded rows plus the one just saved.
    ASSERT_EQ(Pagina->Resultados.size(), 3u);
    const auto salvo = std::find_if(Pagina->Resultados.begin(), Pagina->Resultados.end(),
                                    [](const TCli& c) { return c.nome == "Bia Lima"; });
    ASSERT_NE(salvo, Pagina->Resultados.end());
    EXPECT_EQ(salvo->email, "bia@loja.com");
    EXPECT_EQ(salvo->contato, "11987654321");
    EXPECT_EQ(salvo->uf, "SP");
    EXPECT_DOUBLE_EQ(salvo->limite_credito, 150);
    EXPECT_TRUE(salvo->ativo);

    // A refused save keeps the form open and dirty.
    Api->Responder("PATCH", "/rest/v1/clientes", 400, R"({"message":"recusado"})");
    Pagina->NovoCliente();
    Pagina->CampoNome->setText(QStringLiteral("X"));
    Pagina->CampoCpfCnpj->setText(QStringLiteral("123"));
    Pagina->Salvar();
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_TRUE(Pagina->Sujo);
    EXPECT_TRUE(Pagina->MensagemFormulario->text().startsWith(QStringLiteral("Não salvou: ")))
        << Pagina->MensagemFormulario->text().toStdString();
}

TEST_F(PaginaClientes, OfflineSaveSaysItStayedHere) {
    Abrir(Varios(2));
    // Row 1 is customer c1, whose form shows the timeline button.
    Pagina->Lista->SetItemIndex(1);
    ASSERT_EQ(Pagina->Atual.id, "c1");
    EXPECT_TRUE(Pagina->BotaoLinhaTempo->isVisibleTo(Pagina->Painel));
    // ModoSemInternet is global and the fixture does not reset it, so it is turned back off at the
    // end.
    ModoSemInternet = true;
    Pagina->CampoNome->setText(QStringLiteral("Cliente Novo Nome"));
    Pagina->Salvar();
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->RotuloMensagem->text(),
              QStringLiteral("Sem internet: \"Cliente Novo Nome\" ficou salvo NESTE computador e "
                             "vai para o servidor quando a internet voltar."));
    // The offline save leaves at least one item in the queue.
    EXPECT_GE(ContarItensFila(), 1);
    ModoSemInternet = false;
}

TEST_F(PaginaClientes, RowColoursAndTheAmountOwed) {
    TListaJson lista;
    // A owes 10 on a zero limit, B is inactive and owes 10, C owes nothing, D owes 50 of a 100
    // limit.
    lista.Objeto(Linha("a", "A limite zero com dívida", 0, 10))
        .Objeto(Linha("b", "B inativo", 0, 10, false))
        .Objeto(Linha("c", "C sem dívida"))
        .Objeto(Linha("d", "D dentro", 100, 50));
    Abrir(lista);
    ASSERT_EQ(Pagina->Lista->Items.Count(), 4);
    std::vector<QString> nomes;
    for (const TCli& c : Pagina->Resultados)
        nomes.push_back(ParaQString(c.nome));
    // Finds a row by its place in Resultados, which here matches the list's row order.
    auto linhaDe = [&](const char* inicio) {
        for (int i = 0; i < 4; ++i)
            if (nomes[static_cast<size_t>(i)].startsWith(QString::fromUtf8(inicio))) return i;
        return -1;
    };
    // Owing past the limit colours the row red, inactive wins with grey even over debt, and the
    // rest keep the default black.
    EXPECT_EQ(CorLinha(linhaDe("A")), CorRGB(0xE7000B));
    EXPECT_EQ(CorLinha(linhaDe("B")), CorRGB(0x999999));
    EXPECT_EQ(CorLinha(linhaDe("C")), QColor(Qt::black));
    EXPECT_EQ(CorLinha(linhaDe("D")), QColor(Qt::black));
    // Column 4 shows the amount owed and stays empty when nothing is owed.
    EXPECT_EQ(Pagina->Lista->TextoCelula(linhaDe("A"), 4), QStringLiteral("10,00"));
    EXPECT_EQ(Pagina->Lista->TextoCelula(linhaDe("C"), 4), QString());
    EXPECT_EQ(Pagina->Lista->TextoCelula(linhaDe("B"), 3),
              QStringLiteral("Inativo"));  // as on the staff list

    // The amount owed on the form is red for A, over its limit, and black for D, within it.
    Pagina->Lista->SetItemIndex(linhaDe("A"));
    EXPECT_EQ(Pagina->RotuloEmAberto->text(), QStringLiteral("R$ 10,00"));
    EXPECT_EQ(Rgb(Pagina->RotuloEmAberto), QStringLiteral("#e7000b"));
    Pagina->Lista->SetItemIndex(linhaDe("D"));
    EXPECT_EQ(Rgb(Pagina->RotuloEmAberto), QStringLiteral("#000000"));
}

TEST_F(PaginaClientes, DiscardQuestion) {
    TListaJson lista;
    lista.Objeto(Linha("a", "Ana").Texto("nome_fantasia", "Doces da Ana"))
        .Objeto(Linha("b", "Bia"));
    Abrir(lista);
    Pagina->Lista->SetItemIndex(0);
    // The form title uses nome_fantasia, and the list caption puts it in brackets after the name,
    // two spaces apart.
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Doces da Ana"));
    EXPECT_EQ(Pagina->Lista->Items[0]->Caption, QStringLiteral("Ana  (Doces da Ana)"));
    // The row already open does nothing.
    Pagina->Lista->SetItemIndex(-1);
    Pagina->Lista->SetItemIndex(0);
    EXPECT_TRUE(Perguntas.isEmpty());

    QTest::keyClicks(Pagina->CampoNome, QStringLiteral("x"));
    ASSERT_TRUE(Pagina->Sujo);
    // "Continuar editando": the customer, the typed text and the selected row all stay as they
    // were.
    RespostaPergunta = false;
    Pagina->Lista->SetItemIndex(1);
    ASSERT_EQ(Perguntas.size(), 1);
    EXPECT_EQ(Perguntas[0],
              QStringLiteral("Alterações não salvas|Você alterou este cliente e não salvou. "
                             "Descartar as alterações?|Descartar|Continuar editando"));
    EXPECT_EQ(Pagina->Atual.id, "a");
    EXPECT_EQ(Pagina->CampoNome->text(), QStringLiteral("Anax"));
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 0);  // back on the record still open

    // "+" and Esc ask the same.
    Pagina->NovoCliente();
    EXPECT_EQ(Perguntas.size(), 2);
    EXPECT_FALSE(Pagina->Novo);
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_EQ(Perguntas.size(), 3);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());

    // Accepted, the switch goes through to Bia and the form is clean again.
    RespostaPergunta = true;
    Pagina->Lista->SetItemIndex(1);
    EXPECT_EQ(Perguntas.size(), 4);
    EXPECT_EQ(Pagina->Atual.id, "b");
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Bia"));
    EXPECT_FALSE(Pagina->Sujo);

    // Dirty again, closing asks once more and this time closes.
    QTest::keyClicks(Pagina->CampoNome, QStringLiteral("y"));
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_EQ(Perguntas.size(), 5);
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // A click on the list with the form closed opens the selected row again, titled by name.
    Pagina->Lista->SetItemIndex(0);
    Pagina->FecharPainel();
    Pagina->Lista->OnClick(Pagina->Lista);
    EXPECT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Ana"));
}

TEST_F(PaginaClientes, MouseClicksOpenAndReopenARow) {
    TListaJson lista;
    lista.Objeto(Linha("a", "Ana").Texto("nome_fantasia", "Doces da Ana"))
        .Objeto(Linha("b", "Bia").Texto("nome_fantasia", "Bia Bolos"));
    Abrir(lista);
    // Past the header and the first row, 20 px into the second row, which is customer b.
    const QPoint linha1(100, Pagina->Lista->AlturaCabecalho + Pagina->Lista->AlturaLinha + 20);
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {}, linha1);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Atual.id, "b");
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Bia Bolos"));
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->Painel->EstaAberto());
    // The second click on the same row reopens it titled by name, and never asks a question.
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {}, linha1);
    ASSERT_TRUE(Pagina->Painel->EstaAberto());
    EXPECT_EQ(Pagina->Painel->Titulo->text(), QStringLiteral("Bia"));
    EXPECT_TRUE(Perguntas.isEmpty());
}

TEST_F(PaginaClientes, ActivationTimelineAndDemoScenes) {
    Abrir(Varios(3));
    EXPECT_EQ(Pagina->Consultas, 1);
    // Each activation with the form closed searches again.
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Consultas, 2);  // every show searches while the form is closed
    // Scene 1 selects row 1 and opens customer c1.
    Pagina->MostrarCenaDemo(1);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 1);
    EXPECT_EQ(Pagina->Atual.id, "c1");
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Consultas, 2);  // not with the form open on results
    // The timeline reads orders and caderneta receipts; empty answers are enough to open it.
    Api->Responder("GET", "/rest/v1/pedidos", 200, "[]");
    Api->Responder("GET", "/rest/v1/caderneta_recebimentos", 200, "[]");
    Pagina->AbrirLinhaDoTempo();
    EXPECT_FALSE(Pagina->PainelLinha->isHidden());
    EXPECT_FALSE(Pagina->PainelLinha->ModoCarteira());
    EXPECT_EQ(Pagina->PainelLinha->geometry(), QRect(0, 0, 440, 744));
    // Loading another customer hides it.
    Pagina->Lista->SetItemIndex(2);
    EXPECT_TRUE(Pagina->PainelLinha->isHidden());
}

class PaginaClientesDemo : public TTesteModoDemo {
protected:
    void SetUp() override {
        TTesteModoDemo::SetUp();
        GarantirAplicacao();
        CadastroClientes().Limpar();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        CadastroClientes().Limpar();
        ReiniciarLojaExemplo();
        TTesteModoDemo::TearDown();
    }
};

// Scene 12 selects row 1 and opens its timeline with entries; in demo mode the CNPJ and CEP typing
// still fill the name, and the save reports "Salvo: ".
TEST_F(PaginaClientesDemo, ScenesLookupsAndSaveSendNothing) {
    TPaginaClientes pagina;
    pagina.resize(1280, 800);
    pagina.show();
    pagina.Ativar();
    ASSERT_GT(pagina.Lista->Items.Count(), 1);
    pagina.MostrarCenaDemo(12);
    EXPECT_EQ(pagina.Lista->ItemIndex(), 1);
    EXPECT_FALSE(pagina.PainelLinha->isHidden());
    EXPECT_FALSE(pagina.PainelLinha->Lista()->Items.Count() == 0);
    pagina.NovoCliente();
    QTest::keyClicks(pagina.CampoCpfCnpj, QStringLiteral("11222333000181"));
    QTest::keyClicks(pagina.CampoCep, QStringLiteral("01310100"));
    EXPECT_FALSE(pagina.CampoNome->text().isEmpty());
    pagina.Salvar();
    EXPECT_FALSE(pagina.Painel->EstaAberto());
    EXPECT_TRUE(pagina.RotuloMensagem->text().startsWith(QStringLiteral("Salvo: ")));
}

// The scene opens a customer and the timeline over its form by code, with the focus nowhere
// near them: "Voltar" still gives the focus to the form's "Linha do tempo", and the drawer's
// close button to the list's row, as after an opening by the keyboard.
TEST_F(PaginaClientesDemo, TheSceneDrawersGiveTheFocusBackWhereTheyBelong) {
    // Focus marking is on for the whole test.
    const TMarcaFocoLigada marca;
    TPaginaClientes pagina;
    pagina.resize(1366, 768);
    pagina.show();
    pagina.activateWindow();
    // The window has to be active, or the focus checks below see no focus widget at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina));
    pagina.Ativar();
    ASSERT_GT(pagina.Lista->Items.Count(), 1);
    pagina.MostrarCenaDemo(12);
    ASSERT_FALSE(pagina.PainelLinha->isHidden());
    // Lets the events the scene queued run before any key is sent.
    QCoreApplication::processEvents();
    QWidget* voltar = pagina.PainelLinha->BotaoVoltar();
    voltar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(voltar, Qt::Key_Space);
    ASSERT_TRUE(pagina.PainelLinha->isHidden());
    // "Voltar" gives the focus to the form's timeline button.
    EXPECT_EQ(QApplication::focusWidget(), pagina.BotaoLinhaTempo);
    QWidget* fechar = pagina.Painel->BotaoFechar;
    fechar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fechar, Qt::Key_Space);
    // The form closes only after the event loop has turned, so this waits up to 2000 ms for it to
    // hide with the focus on the list.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pagina.Painel->isHidden() && QApplication::focusWidget() == pagina.Lista; },
        2000));
    EXPECT_EQ(ControleComMarcaFoco(), pagina.Lista);
}

// The timeline's lines are long: on a window wider than the reference its drawer grows, by no
// more than the window has over it, until they show whole; the form keeps the drawer's width.
TEST_F(PaginaClientesDemo, OnAWideWindowTheTimelineDrawerGrowsUntilItsLinesShowWhole) {
    TPaginaClientes pagina;
    pagina.resize(1366, 768);
    pagina.show();
    pagina.Ativar();
    ASSERT_GT(pagina.Lista->Items.Count(), 1);
    pagina.MostrarCenaDemo(12);
    ASSERT_FALSE(pagina.PainelLinha->isHidden());
    TListView* linhas = pagina.PainelLinha->Lista();
    ASSERT_GT(linhas->Items.Count(), 0);
    EXPECT_EQ(pagina.Painel->width(), 440);
    EXPECT_EQ(pagina.PainelLinha->width(), 440);
    // The lines take the room the drawer gains; a long list of items may stay cut.
    const auto cortadas = [linhas] {
        std::set<int> r;
        for (const QPoint& c : linhas->CelulasCortadas())
            r.insert(c.y());
        return r;
    };
    // The last row mentioning "Pagou o fiado", a line long enough to be cut at 440 px.
    int pagamento = -1;
    for (int i = 0; i < linhas->Items.Count(); ++i)
        if (linhas->Items[i]->Caption.contains(QStringLiteral("Pagou o fiado"))) pagamento = i;
    ASSERT_GE(pagamento, 0);
    const std::set<int> antes = cortadas();
    const int larguraPagamento = linhas->Columns[0]->Width();

    // At 1920 wide the drawer grows past 440 but by at most 1920 − 1366 = 554 px, stays flush
    // right, and the timeline takes the same width.
    pagina.resize(1920, 1080);
    const int largura = pagina.Painel->width();
    EXPECT_GT(largura, 440);
    EXPECT_LE(largura, 440 + (1920 - 1366));
    EXPECT_EQ(pagina.Painel->x(), 1920 - largura);
    EXPECT_EQ(pagina.PainelLinha->width(), largura);
    const std::set<int> depois = cortadas();
    // The payment row shows whole, no more rows are cut than before, and the first column gained
    // width.
    EXPECT_FALSE(depois.count(pagamento));
    EXPECT_LE(depois.size(), antes.size());
    EXPECT_GT(linhas->Columns[0]->Width(), larguraPagamento);
    // The page beside keeps at least the room it has at the reference size.
    EXPECT_LE(pagina.Lista->geometry().right(), pagina.Painel->x());
    EXPECT_GE(pagina.Painel->x(), 1366 - 440);

    // Back on the form, the drawer has its own width again.
    pagina.PainelLinha->Fechar();
    EXPECT_EQ(pagina.Painel->width(), 440);
    EXPECT_EQ(pagina.Painel->x(), 1920 - 440);
}

}  // namespace teste_uclientespg
