// The Food page over the site stand-in: the connect card and its calls, the frame's platform
// and tab rules, the job slots and the exact bodies of every store action, the refresh rules
// that keep the page's own recent changes (pauses, hours) against older answers, the typed
// hours, and the pure rules behind them. The server clock is the page's injected Agora.
#include "ambiente.h"
#include "backend_teste.h"
#include "food/ucartaoaceite.h"
#include "food/uconexaoifood.h"
#include "food/uifoodpg.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/upainellateral.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace teste_uifoodpg {

using namespace ov;
using namespace ov::teste;

// Every action goes to this one path. Only the body's "acao" field tells the actions apart, and
// both the fixture's reply handler and Corpos() match on that field.
const std::string kIfoodPg = "/api/pdv/ifood";
// TDateTime counts days, so a second is 1/86400 of a day. The tests move the clock by adding
// multiples of this, or n/1440 for n minutes, to FAgora.
constexpr double kSegundo = 1.0 / 86400.0;

// --- pure rules ---------------------------------------------------------------------------------

TEST(RegrasFood, LerHoraReadsTheWholeTime) {
    // Each text must be read whole. Accepted forms are a bare hour, the hour with "h", "h"
    // followed by minutes, or hour:minutes, with spaces and the case of "h" ignored. Hours run
    // 0–23 and minutes 0–59. A second time, seconds, a sign or words make the text refused.
    const struct {
        const char* Texto;
        bool Aceita;
        const char* Hora;
    } casos[] = {{"8", true, "08:00"},     {"8h", true, "08:00"},   {"8h30", true, "08:30"},
                 {"08:30", true, "08:30"}, {"8:30", true, "08:30"}, {" 18 H ", true, "18:00"},
                 {"23:59", true, "23:59"}, {"0", true, "00:00"},    {"24:00", false, ""},
                 {"7:60", false, ""},      {"meio-dia", false, ""}, {"15:00 18:00", false, ""},
                 {"", false, ""},          {"8:30:00", false, ""},  {"-1", false, ""}};
    for (const auto& c : casos) {
        // The output starts as "x" so each accepted case shows that LerHora wrote it. A refused
        // case leaves the value unchecked.
        std::string hora = "x";
        EXPECT_EQ(LerHora(c.Texto, hora), c.Aceita) << c.Texto;
        if (c.Aceita) {
            EXPECT_EQ(hora, c.Hora) << c.Texto;
        }
    }
}

TEST(RegrasFood, TheWeekIsReadWholeOrNotAtAll) {
    // Day indices run from Monday at 0 to Sunday at 6, as the day names in the bodies and messages
    // show. Shifts may be split by ";" or ",", and empty pieces between separators are skipped. A
    // refusal names the day that failed. An all-blank week gets its own message that points to the
    // pause.
    const struct {
        int Dia;
        const char* Campo;
        const char* Corpo;  // nullptr: refused
        const char* Erro;
    } casos[] = {
        {0, "11:00-15:00; 18h-23h",
         R"([{"dia":"MONDAY","abre":"11:00","fecha":"15:00"},{"dia":"MONDAY","abre":"18:00","fecha":"23:00"}])",
         ""},
        {2, "11-15", R"([{"dia":"WEDNESDAY","abre":"11:00","fecha":"15:00"}])", ""},
        {4, "22:00-01:00", R"([{"dia":"FRIDAY","abre":"22:00","fecha":"01:00"}])", ""},
        {6, " , 8h-12h ,", R"([{"dia":"SUNDAY","abre":"08:00","fecha":"12:00"}])", ""},
        {1, "11:00 a 15:00", nullptr, "Terça: escreva os turnos assim: 08:00-12:00, 14:00-22:00."},
        {0, "11:00-15:00 18:00-23:00", nullptr,
         "Segunda: escreva os turnos assim: 08:00-12:00, 14:00-22:00."},
        {5, "25-26", nullptr, "Sábado: escreva os turnos assim: 08:00-12:00, 14:00-22:00."},
        {3, "   ", nullptr,
         "Informe pelo menos um horário. Pra fechar a loja por um tempo, use a pausa."},
    };
    for (const auto& c : casos) {
        std::array<std::string, 7> campos;
        // Only the case's day is filled; the other six fields stay empty strings.
        campos[static_cast<size_t>(c.Dia)] = c.Campo;
        // The turns and the body are seeded with earlier values so that a refused case can prove
        // it left both as they were.
        std::vector<TTurnoIf> turnos = {{"MONDAY", "09:00", "10:00", 600}};
        std::string corpo = "antes", erro;
        const bool ok = LerSemanaIfood(campos, turnos, corpo, erro);
        EXPECT_EQ(ok, c.Corpo != nullptr) << c.Campo;
        if (c.Corpo) {
            EXPECT_EQ(corpo, c.Corpo) << c.Campo;
            EXPECT_TRUE(erro.empty());
        } else {
            EXPECT_EQ(erro, c.Erro) << c.Campo;
            // Nothing else changes on a refusal.
            EXPECT_EQ(corpo, "antes");
            ASSERT_EQ(turnos.size(), 1u);
            EXPECT_EQ(turnos[0].Abre, "09:00");
        }
    }
    // An overnight shift closes on the next day; the field shows the real closing time.
    std::array<std::string, 7> campos;
    // "11-11" is accepted, and a closing time not after the opening is taken as the next day's.
    // 22:00-01:00 closes at 60 + 1440 = 1500 minutes (25*60), and 11:00-11:00 closes at 660 + 1440
    // = 2100 (35*60).
    campos[4] = "22:00-01:00, 11-11";
    std::vector<TTurnoIf> turnos;
    std::string corpo, erro;
    ASSERT_TRUE(LerSemanaIfood(campos, turnos, corpo, erro));
    ASSERT_EQ(turnos.size(), 2u);
    EXPECT_EQ(turnos[0].MinutoFecha, 25 * 60);
    EXPECT_EQ(turnos[1].MinutoFecha, 35 * 60);
    // Written back, each shift shows its real closing time in hh:mm, and shifts are joined by ", "
    // whatever separator was typed.
    EXPECT_EQ(TextoTurnosDia(turnos, "FRIDAY"), "22:00-01:00, 11:00-11:00");
    EXPECT_EQ(TextoTurnosDia(turnos, "MONDAY"), "");
}

TEST(RegrasFood, HoursKeepRule) {
    // Here 'ate' is the end of the two-minute hold after a save, so the save itself was at ate -
    // 120 s.
    const double ate = 1000.0;
    const struct {
        bool Alterados;
        double Agora;
        bool Pedido;
        bool Mantem;
    } casos[] = {
        {true, ate + 1, false, true},                // edited fields always win
        {false, ate - 100 * kSegundo, false, true},  // automatic refresh within two minutes
        {false, ate + kSegundo, false, false},       // after two minutes the platform's
        {false, ate - 118 * kSegundo, true, true},   // "Atualizar" 2 s after the save
        {false, ate - 116 * kSegundo, true, false},  // "Atualizar" 4 s after the save
        {false, ate, false, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ManterHorariosLoja(c.Alterados, c.Agora, ate, c.Pedido), c.Mantem)
            << c.Alterados << " " << (c.Agora - ate) / kSegundo << " " << c.Pedido;
}

TEST(RegrasFood, OwnAndRemovedPauses) {
    const double agora = 500.0;
    // Own pauses are matched to their expiry times by position: p1's is two minutes ahead and p2's
    // a second past. Removed pauses carry their own hide-until time: r1 is still hidden and r2's
    // time has passed.
    std::vector<TPausaIf> proprias = {{"p1", "", "a", "b"}, {"p2", "", "c", "d"}};
    std::vector<TDateTime> vencimentos = {agora + kDoisMinutosIfood, agora - kSegundo};
    std::vector<TPausaRemovida> removidas = {{"r1", agora + kSegundo}, {"r2", agora - kSegundo}};
    TLojaIf nova;
    nova.Pausas = {{"r1", "", "", ""}, {"r2", "", "", ""}, {"x", "", "", ""}};
    // The platform's list is filtered and extended in place. r1 is dropped while hidden, r2 shows
    // again and leaves 'removidas', x stays, p1 is appended at the end, and the expired p2 leaves
    // 'proprias'.
    JuntarPausasLoja(nova, proprias, vencimentos, removidas, agora);
    std::vector<std::string> ids;
    for (const TPausaIf& p : nova.Pausas)
        ids.push_back(p.Id);
    // r1 still hidden, r2's time passed; p1 added, p2 expired.
    EXPECT_EQ(ids, (std::vector<std::string>{"r2", "x", "p1"}));
    ASSERT_EQ(proprias.size(), 1u);
    EXPECT_EQ(proprias[0].Id, "p1");
    ASSERT_EQ(removidas.size(), 1u);
    EXPECT_EQ(removidas[0].Id, "r1");
    // An own pause the platform lists is not added twice.
    TLojaIf outra;
    outra.Pausas = {{"p1", "", "a", "b"}};
    // p1 is already in the platform's list here, so the merge does not append it a second time.
    JuntarPausasLoja(outra, proprias, vencimentos, removidas, agora);
    EXPECT_EQ(outra.Pausas.size(), 1u);
}

TEST(RegrasFood, CategoriesToReadAgainExpireAfterFifteenMinutes) {
    std::vector<TConferirIf> lista;
    // Each mark stores the id with its time. MontarListaConferir writes the ids still within
    // fifteen minutes as a JSON array, in first-marked order, with quotes escaped.
    MarcarConferirIfood(lista, "c1", 100.0);
    MarcarConferirIfood(lista, "c\"2", 100.0 + 10 * kSegundo);
    EXPECT_EQ(MontarListaConferir(lista, 100.0 + 60 * kSegundo), R"(["c1","c\"2"])");
    // c1 changed again keeps its place with the new time.
    MarcarConferirIfood(lista, "c1", 100.0 + 5.0 / 1440);
    EXPECT_EQ(MontarListaConferir(lista, 100.0 + 16.0 / 1440), R"(["c1"])");
    EXPECT_EQ(MontarListaConferir(lista, 100.0 + 21.0 / 1440), "[]");
}

TEST(RegrasFood, ReplyTimeAndStoreMeasures) {
    // An empty reply text gives "0,4 s". Otherwise "ms" is divided by 1000 and shown with a
    // decimal comma, two decimals at most and trailing zeros dropped (1234 → "1,23", 2000 → "2").
    // A missing "ms" or text that is not JSON gives "0 s".
    EXPECT_EQ(TextoTempoResposta(""), "0,4 s");
    EXPECT_EQ(TextoTempoResposta(R"({"ok":true,"ms":1234})"), "1,23 s");
    EXPECT_EQ(TextoTempoResposta(R"({"ok":true,"ms":2000})"), "2 s");
    EXPECT_EQ(TextoTempoResposta(R"({"ok":true})"), "0 s");
    EXPECT_EQ(TextoTempoResposta("não é json"), "0 s");

    TLojaIf loja;
    // With no status at all the area keeps 120 px. One status with no checks takes 42, and two
    // checks raise that to 86. Five statuses of two checks each give 240, not five times 86.
    EXPECT_EQ(AlturaStatusLoja(loja), 120);
    loja.Status.resize(1);
    EXPECT_EQ(AlturaStatusLoja(loja), 42);
    loja.Status[0].Validacoes.resize(2);
    EXPECT_EQ(AlturaStatusLoja(loja), 86);
    loja.Status.resize(5, loja.Status[0]);
    EXPECT_EQ(AlturaStatusLoja(loja), 240);

    // With the hours card, 1084 px splits into 540 on the left and 460 for the hours. The store
    // card is the status height plus 102 (86 + 102 = 188). The pause card is 218 plus 46 per pause
    // (218 + 2*46 = 310).
    const TLayoutAbaLoja com = CalcularLayoutAbaLoja(1084, true, 86, 2);
    EXPECT_EQ(com.Esquerda, 540);
    EXPECT_EQ(com.Horarios, 460);
    EXPECT_EQ(com.AlturaLoja, 188);
    EXPECT_EQ(com.AlturaPausa, 310);
    // Without the hours card the left column takes 620 and the hours get 0. At a 600-px page the
    // column shrinks to 536.
    EXPECT_EQ(CalcularLayoutAbaLoja(1084, false, 86, 0).Esquerda, 620);
    EXPECT_EQ(CalcularLayoutAbaLoja(1084, false, 86, 0).Horarios, 0);
    EXPECT_EQ(CalcularLayoutAbaLoja(600, false, 86, 0).Esquerda, 536);

    const struct {
        const char* Estado;
        const char* Texto;
        unsigned Cor;
    } estados[] = {{"OK", "Aberta", 0x126B3C},      {"WARNING", "Aberta, com aviso", 0x7A5A00},
                   {"CLOSED", "Fechada", 0xC8102E}, {"ERROR", "Com problema", 0xC8102E},
                   {"PAUSED", "PAUSED", 0x000000},  {"", "—", 0x000000}};
    // Only the colour's low 24 bits are compared, so alpha does not count. An unknown state is
    // shown as written, in black, and an empty one as a dash.
    for (const auto& e : estados) {
        QString texto;
        QColor cor, fundo;
        EstadoStatusLoja(e.Estado, texto, cor, fundo);
        EXPECT_EQ(texto, QString::fromUtf8(e.Texto));
        EXPECT_EQ(cor.rgb() & 0xFFFFFF, e.Cor) << e.Estado;
    }
    // Known operations are matched whatever their case; an unknown one such as "drive" is passed
    // through unchanged.
    EXPECT_EQ(OperacaoStatusLoja("DELIVERY"), QStringLiteral("Entrega"));
    EXPECT_EQ(OperacaoStatusLoja("takeout"), QStringLiteral("Retirada"));
    EXPECT_EQ(OperacaoStatusLoja("indoor"), QStringLiteral("Consumo no local"));
    EXPECT_EQ(OperacaoStatusLoja("drive"), QStringLiteral("drive"));
}

// --- the page -----------------------------------------------------------------------------------

const char* const kCardapioResposta =
    R"({"ok":true,"podeEditar":true,"painel":{"ambiente":"teste","categorias":[)"
    R"({"id":"c1","name":"Lanches","items":[{"id":"i1","name":"X-Tudo","price":{"value":20}},)"
    R"({"id":"i2","name":"X-Salada","price":{"value":18}}]},)"
    R"({"id":"c2","name":"Bebidas","items":[{"id":"i3","name":"Suco","price":{"value":7}}]}],"produtos":[]}})";

// Builds a store reply with one delivery status carrying one check. The pauses and hours are
// spliced in raw, so callers pass comma-separated JSON objects without brackets.
std::string LojaResposta(const std::string& pausas, const std::string& horarios) {
    return R"({"ok":true,"painel":{"nome":"Lanchonete","endereco":"Rua A, 1","status":[)"
           R"({"operation":"DELIVERY","state":"OK","message":{"title":"Tudo certo"},)"
           R"("validations":[{"state":"OK","message":{"title":"Conectada"}}]}],"pausas":[)" +
           pausas + R"(],"horarios":[)" + horarios + "]}}";
}

// The hours the test site returns by default: a Monday starting 09:00 for 120 minutes, which the
// page shows as "09:00-11:00". The tests use them as the older hours a refresh brings back over
// the page's own.
const char* const kHorariosVelhos = R"({"dayOfWeek":"MONDAY","start":"09:00:00","duration":120})";

class PaginaFood : public TTesteBackend {
protected:
    // The global food state is cleared on both ends of a test so that pauses, holds and connection
    // flags from one test never reach the next. The session has no company.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        LimparEstadoIfood();
        EntrarSessaoTeste({.Empresa = std::nullopt});
        Definir("cardapio", 200, kCardapioResposta);
        Definir("loja", 200, LojaResposta("", kHorariosVelhos));
        // One handler answers every action from FRespostas and falls back to a bare ok. Matching
        // includes the closing quote, so one action name never matches a longer one. The map is
        // walked in key order, and the first match wins.
        Site->ResponderCom("POST", kIfoodPg, [this](const TRequisicaoRecebida& r) {
            // Definir and the handler both take FTrava, so a test can swap a reply while the site
            // is answering requests.
            std::lock_guard trava(FTrava);
            for (const auto& [acao, resposta] : FRespostas)
                if (r.Corpo.find(R"("acao":")" + acao + "\"") != std::string::npos)
                    return Resposta(resposta.first, resposta.second);
            return Resposta(200, R"({"ok":true})");
        });
        Pagina = std::make_unique<TPaginaIfood>();
        // The page reads the time only through Agora, so the tests move its clock, and the pause,
        // hours and category windows with it, by changing FAgora.
        Pagina->Agora = [this] { return FAgora; };
        Pagina->resize(1300, 800);
        Pagina->show();
    }
    void TearDown() override {
        // The page goes first so its jobs and drawer are gone before the global state is cleared
        // and the test site stops.
        Pagina.reset();
        LimparEstadoIfood();
        TTesteBackend::TearDown();
    }
    void Definir(const std::string& acao, int status, std::string corpo) {
        std::lock_guard trava(FTrava);
        // Replaces the reply for that action. Only requests answered after this call see it.
        FRespostas[acao] = {status, std::move(corpo)};
    }
    // Lets the jobs' end events come until both slots are empty.
    void Esperar() {
        // Runs the event loop for up to 10 s until both the main and the store slot are free.
        // Replies reach the page through events, so a plain sleep would never let them land.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return !Pagina->TrabalhoPrincipalOcupado() && !Pagina->TrabalhoLojaOcupado();
            },
            10000));
    }
    // The bodies sent with that action, in order.
    std::vector<std::string> Corpos(const std::string& acao) const {
        // The bodies are kept in send order. Only requests on the page's path whose body names
        // that action are kept.
        std::vector<std::string> r;
        for (const auto& q : Site->Requisicoes())
            if (q.CaminhoSemConsulta() == kIfoodPg &&
                q.Corpo.find(R"("acao":")" + acao + "\"") != std::string::npos)
                r.push_back(q.Corpo);
        return r;
    }
    void Conectada() {
        // The arguments: the first platform connected, the second not, the user may connect, and
        // authorisation known as given (1). Ativar then starts the menu load that Esperar lets
        // finish.
        Pagina->DefinirEstadoFood(true, false, true, 1);
        Pagina->Ativar();
        Esperar();
    }
    void AbrirLoja() {
        Conectada();
        // Tab 1 is the store; choosing it starts the store read, which Esperar lets finish.
        Pagina->EscolherAba(1);
        Esperar();
    }
    std::vector<std::string> IdsPausas() const {
        // The ids of the pauses the store tab holds after merging its own and removed pauses into
        // the platform's list.
        std::vector<std::string> ids;
        for (const TPausaIf& p : Pagina->AbaDaLoja->Loja.Pausas)
            ids.push_back(p.Id);
        return ids;
    }

    std::unique_ptr<TPaginaIfood> Pagina;
    // A fixed clock; the pause times in the replies below are written against this hour.
    TDateTime FAgora = DataHoraTeste(2026, 12, 14, 15, 0);

private:
    // Guards FRespostas, which both Definir and the reply handler touch.
    std::mutex FTrava;
    std::map<std::string, std::pair<int, std::string>> FRespostas;
};

TEST_F(PaginaFood, ConnectCardStates) {
    // Nothing written by the window yet: the globals count.
    IfoodPodeEditar = true;
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->Conexao->PainelNaoConectado->isVisible());
    EXPECT_TRUE(Pagina->Conexao->CartaoConexao->isVisible());
    EXPECT_EQ(Pagina->Conexao->TituloConexao->text(), QStringLiteral("Conectar o iFood"));
    EXPECT_TRUE(Pagina->Conexao->CampoCodigo->isVisible());
    EXPECT_TRUE(Pagina->Conexao->BotaoConectar->isVisible());
    EXPECT_FALSE(Pagina->Conexao->BotaoConferir->isVisible());
    EXPECT_FALSE(Pagina->Pilulas[0]->isVisible());
    EXPECT_FALSE(Pagina->BotaoConfiguracoes->isVisible());

    // Waiting for the platform's authorisation.
    Pagina->DefinirEstadoFood(true, false, true, 0);
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->Conexao->CartaoConexao->isVisible());
    EXPECT_EQ(Pagina->Conexao->TituloConexao->text(), QStringLiteral("Falta autorizar no iFood"));
    EXPECT_FALSE(Pagina->Conexao->CampoCodigo->isVisible());
    EXPECT_FALSE(Pagina->Conexao->BotaoConectar->isVisible());
    EXPECT_TRUE(Pagina->Conexao->BotaoConferir->isVisible());
    EXPECT_FALSE(Pagina->AbaCardapio->isVisible());

    // A user who may not connect: no code field.
    Pagina->DefinirEstadoFood(false, false, false, -1);
    Pagina->Ativar();
    EXPECT_FALSE(Pagina->Conexao->CartaoConexao->isVisible());
    EXPECT_EQ(Pagina->Conexao->TituloNaoConectado->text(), QStringLiteral("iFood não conectado"));
    EXPECT_TRUE(Pagina->Conexao->TituloNaoConectado->isVisible());
    EXPECT_FALSE(Pagina->Conexao->BotaoAbrirTabela->isVisible());
    // None of these three states sends any request.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

// The window's probe answers while the page is on screen: the page shows it at once.
TEST_F(PaginaFood, AConnectionStateThatChangesWhileShownIsShownAtOnce) {
    IfoodPodeEditar = true;
    Pagina->Ativar();
    ASSERT_TRUE(Pagina->Conexao->PainelNaoConectado->isVisible());
    ASSERT_EQ(Pagina->Conexao->TituloConexao->text(), QStringLiteral("Conectar o iFood"));

    // DefinirEstadoFood while the page is shown rebuilds the card at once, with no second Ativar.
    Pagina->DefinirEstadoFood(true, false, true, 0);
    EXPECT_EQ(Pagina->Conexao->TituloConexao->text(), QStringLiteral("Falta autorizar no iFood"));
    EXPECT_TRUE(Pagina->Conexao->BotaoConferir->isVisible());

    Pagina->DefinirEstadoFood(true, false, true, 1);
    EXPECT_FALSE(Pagina->Conexao->PainelNaoConectado->isVisible());
    EXPECT_TRUE(Pagina->AbaCardapio->isVisible());
    EXPECT_TRUE(Pagina->Pilulas[0]->isVisible());
    // And the menu the tab shows is asked for.
    for (int i = 0; i < 2000 && Pagina->TrabalhoPrincipalOcupado(); ++i)
        QTest::qWait(5);
    ASSERT_FALSE(Pagina->TrabalhoPrincipalOcupado());
    EXPECT_EQ(Corpos("cardapio").size(), 1u);
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("2 categorias · 3 itens"));

    // The same state again changes nothing and asks nothing.
    Pagina->DefinirEstadoFood(true, false, true, 1);
    EXPECT_EQ(Corpos("cardapio").size(), 1u);
    EXPECT_FALSE(Pagina->TrabalhoPrincipalOcupado());
}

TEST_F(PaginaFood, ConnectingAndCheckingTheAuthorisation) {
    Pagina->DefinirEstadoFood(false, false, true, -1);
    Pagina->Ativar();
    // An empty code field is refused with a hint before any request.
    Pagina->Conexao->Conectar();
    EXPECT_EQ(Pagina->Conexao->MensagemConexao->text(),
              QStringLiteral("Cole o código da loja (ID da loja no iFood)."));
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);

    Definir("conectar", 200, R"({"ok":true,"autorizado":false,"aviso":"Pedido enviado."})");
    // The code is trimmed before it is sent, and Enter in the field connects just as the button
    // does.
    Pagina->Conexao->CampoCodigo->setText(QStringLiteral("  loja-1 "));
    emit Pagina->Conexao->CampoCodigo->returnPressed();
    ASSERT_EQ(Corpos("conectar").size(), 1u);
    EXPECT_EQ(Corpos("conectar")[0], R"({"acao":"conectar","merchantId":"loja-1"})");
    // After the reply the field is cleared and the reply's "aviso" is shown. "autorizado":false
    // leaves the page waiting, so no menu load starts.
    EXPECT_TRUE(Pagina->Conexao->CampoCodigo->text().isEmpty());
    EXPECT_EQ(Pagina->Conexao->MensagemConexao->text(), QStringLiteral("Pedido enviado."));
    EXPECT_EQ(Pagina->Conexao->BotaoConectar->Legenda(), QStringLiteral("Conectar"));
    EXPECT_TRUE(Pagina->AguardandoAutorizacao());
    EXPECT_TRUE(Pagina->Conexao->BotaoConferir->isVisible());
    EXPECT_TRUE(Corpos("cardapio").empty());

    // Still not authorised, then authorised: the tabs show and the menu loads.
    Definir("resumo", 200, R"({"ok":true,"conectado":true,"autorizado":false})");
    // The check asks "resumo". A reply still without authorisation only explains that it may take
    // a few minutes.
    Pagina->Conexao->ConferirAutorizacao();
    EXPECT_EQ(Pagina->Conexao->MensagemConexao->text(),
              QStringLiteral("O iFood ainda não mostra a autorização. Ela pode levar alguns "
                             "minutos depois do clique em Autorizar."));
    Definir("resumo", 200, R"({"ok":true,"conectado":true,"autorizado":true})");
    // Once authorised, the button keeps its caption, Autorizado becomes 1, the tabs show, and the
    // menu load starts.
    Pagina->Conexao->ConferirAutorizacao();
    EXPECT_EQ(Pagina->Conexao->BotaoConferir->Legenda(), QStringLiteral("Já autorizei, conferir"));
    EXPECT_EQ(Pagina->Autorizado, 1);
    EXPECT_TRUE(Pagina->AbaCardapio->isVisible());
    Esperar();
    EXPECT_EQ(Corpos("cardapio").size(), 1u);
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("2 categorias · 3 itens"));

    // Back to waiting, and the check now fails with 500. A failed check shows the generic server
    // message instead of the reply's "erro".
    Definir("resumo", 500, R"({"ok":false,"erro":"x"})");
    Pagina->DefinirEstadoFood(true, false, true, 0);
    Pagina->Ativar();
    Pagina->Conexao->ConferirAutorizacao();
    EXPECT_EQ(Pagina->Conexao->MensagemConexao->text(),
              QStringLiteral("Não consegui falar com o servidor. Tente de novo."));
}

TEST_F(PaginaFood, PlatformsTabsAndTheMenu) {
    // A shop only on 99Food opens there.
    Pagina->DefinirEstadoFood(false, true, true, -1);
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Plataforma(), 2);
    EXPECT_TRUE(Pagina->Painel99->isVisible());
    EXPECT_FALSE(Pagina->Conexao->PainelNaoConectado->isVisible());
    EXPECT_TRUE(Pagina->Pilulas[1]->isVisible());
    EXPECT_FALSE(Pagina->Pilulas[2]->isVisible());
    int mudancas = 0;
    Pagina->AoMudarPlataforma = [&] { ++mudancas; };
    // Choice 0 selects the first platform, which Plataforma() reports as 1, and calls
    // AoMudarPlataforma once.
    Pagina->EscolherPlataforma(0);
    EXPECT_EQ(mudancas, 1);
    EXPECT_EQ(Pagina->Plataforma(), 1);
    EXPECT_TRUE(Pagina->Conexao->PainelNaoConectado->isVisible());
    EXPECT_TRUE(Pagina->Conexao->BotaoAbrirTabela->isVisible());

    // An unknown authorisation counts as authorised: the tabs show and the menu loads once.
    Pagina->DefinirEstadoFood(true, false, true, -1);
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->Pilulas[2]->isVisible());
    EXPECT_TRUE(Pagina->AbaCardapio->isVisible());
    EXPECT_TRUE(Pagina->TrabalhoPrincipalOcupado());
    // "Atualizar" twice while the load runs starts nothing more.
    Pagina->BotaoAtualizarCardapio->AoClicar(Pagina->BotaoAtualizarCardapio);
    Pagina->BotaoAtualizarCardapio->AoClicar(Pagina->BotaoAtualizarCardapio);
    Esperar();
    ASSERT_EQ(Corpos("cardapio").size(), 1u);
    EXPECT_EQ(Corpos("cardapio")[0], R"({"acao":"cardapio","conferir":[]})");
    EXPECT_TRUE(Pagina->CardapioCarregado);
    EXPECT_TRUE(Pagina->RotuloTeste->isVisible());
    EXPECT_EQ(Pagina->Categorias().size(), 2u);
    // Two category headers, a gap between them, and three items.
    EXPECT_EQ(Pagina->Lista->Linhas().size(), 6u);  // 2 headers, a gap, 3 items
    EXPECT_EQ(Pagina->RotuloSubtitulo->text(),
              QStringLiteral("iFood e 99 num lugar só: cardápio, preços e a loja."));

    // Search and the groups link (read-only).
    Pagina->CampoBusca->setText(QStringLiteral("salada"));
    EXPECT_EQ(Pagina->Lista->Linhas().size(), 2u);
    Pagina->CampoBusca->setText(QStringLiteral("pizza"));
    EXPECT_TRUE(Pagina->RotuloVazio->isVisible());
    EXPECT_EQ(Pagina->RotuloVazio->text(),
              QStringLiteral("Nenhum item com “pizza” no cardápio do iFood."));
    Pagina->CampoBusca->clear();
    EXPECT_FALSE(Pagina->RotuloVazio->isVisible());

    // Categories changed here go with the next loads for 15 minutes.
    Pagina->MarcarConferir("c1");
    FAgora += 10.0 / 1440;
    Pagina->MarcarConferir("c2");
    Pagina->CarregarCardapio(true);
    Esperar();
    FAgora += 6.0 / 1440;
    Pagina->CarregarCardapio(true);
    Esperar();
    const auto corpos = Corpos("cardapio");
    ASSERT_EQ(corpos.size(), 3u);
    EXPECT_EQ(corpos[1], R"({"acao":"cardapio","conferir":["c1","c2"]})");
    EXPECT_EQ(corpos[2], R"({"acao":"cardapio","conferir":["c2"]})");

    // A failed reload keeps the menu and says why; a first failure opens the error panel.
    Definir("cardapio", 403, R"({"ok":false,"erro":"Sem permissão."})");
    Pagina->CarregarCardapio(false);
    Esperar();
    EXPECT_EQ(Pagina->MensagemCardapio->text(), QStringLiteral("Sem permissão."));
    EXPECT_EQ(Pagina->Categorias().size(), 2u);
    EXPECT_FALSE(Pagina->PainelErro->isVisible());
}

TEST_F(PaginaFood, AFirstMenuFailureOpensTheErrorPanel) {
    // With no menu loaded yet, a failure replaces the list with the error panel.
    Definir("cardapio", 403, R"({"ok":false,"erro":"Sem permissão."})");
    Conectada();
    EXPECT_TRUE(Pagina->PainelErro->isVisible());
    EXPECT_FALSE(Pagina->Lista->isVisible());
    EXPECT_EQ(Pagina->TextoErro->text(), QStringLiteral("Sem permissão."));
    Definir("cardapio", 200, R"({"ok":true,"podeEditar":false,"painel":{"categorias":[]}})");
    // The retry button reloads. An empty menu the user may not edit shows the empty label, zero
    // counts, and the subtitle for a shop that can only pause and reactivate.
    Pagina->BotaoTentarDeNovo->AoClicar(Pagina->BotaoTentarDeNovo);
    Esperar();
    EXPECT_FALSE(Pagina->PainelErro->isVisible());
    EXPECT_TRUE(Pagina->Lista->isVisible());
    EXPECT_EQ(Pagina->RotuloVazio->text(),
              QStringLiteral("O cardápio está vazio no iFood. Comece criando uma categoria."));
    EXPECT_EQ(Pagina->RotuloContagem->text(), QStringLiteral("0 categorias · 0 itens"));
    EXPECT_EQ(Pagina->RotuloSubtitulo->text(),
              QStringLiteral("Pause e reative itens do cardápio e a loja no iFood, direto daqui."));
}

TEST_F(PaginaFood, MarginsDrawerAndTheStoreTimer) {
    Conectada();
    const int w = Pagina->width();
    // Laid out from the right edge: the last pill ends 152 px in, the first pill starts 392 in,
    // and the table and settings buttons sit 156 and a further 160 to the left.
    EXPECT_EQ(Pagina->Pilulas[2]->x(), w - 152);
    EXPECT_EQ(Pagina->Pilulas[0]->x(), w - 392);
    EXPECT_EQ(Pagina->BotaoTabela->x(), w - 392 - 156);
    EXPECT_EQ(Pagina->BotaoConfiguracoes->x(), w - 392 - 156 - 160);
    // A right margin shifts the header left by its width, and the list shrinks by the same amount.
    Pagina->DefinirMargemDireita(440);
    Pagina->Reajustar();
    EXPECT_EQ(Pagina->Pilulas[2]->x(), w - 440 - 152);
    EXPECT_EQ(Pagina->Lista->width(), w - 440 - 64 + 20);

    // The settings drawer takes its own width instead, and tells the window.
    int aberturas = 0;
    Pagina->AoAbrirPainel = [&] { ++aberturas; };
    // The open drawer takes its own 460 px in place of the 440 margin, and the window is told
    // through AoAbrirPainel.
    Pagina->AlternarConfiguracoes();
    ASSERT_TRUE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(Pagina->Pilulas[2]->x(), w - 460 - 152);
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Configurações · iFood"));
    EXPECT_TRUE(Pagina->CartaoAceiteIfood->isVisible());
    EXPECT_FALSE(Pagina->CartaoAceite99->isVisible());
    EXPECT_EQ(Pagina->NotaConfig->y(), 200);
    // FecharPainel returns true when it closed the drawer, which tells the window a second time,
    // and false when nothing was open.
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_EQ(aberturas, 2);
    EXPECT_FALSE(Pagina->FecharPainel());
    Pagina->DefinirMargemDireita(0);

    // The 30-second refresh runs only on the store tab of a shown page.
    EXPECT_FALSE(Pagina->AbaDaLoja->TimerLoja->isActive());
    QTest::mouseClick(Pagina->Pilulas[1], Qt::LeftButton);
    EXPECT_EQ(Pagina->Aba, 1);
    EXPECT_TRUE(Pagina->AbaDaLoja->AbaLoja->isVisible());
    EXPECT_TRUE(Pagina->AbaDaLoja->TimerLoja->isActive());
    EXPECT_EQ(Pagina->AbaDaLoja->TimerLoja->interval(), 30000);
    Pagina->PararAtualizacoes();
    EXPECT_FALSE(Pagina->AbaDaLoja->TimerLoja->isActive());
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->AbaDaLoja->TimerLoja->isActive());
    Pagina->EscolherAba(0);
    EXPECT_FALSE(Pagina->AbaDaLoja->TimerLoja->isActive());
}

TEST_F(PaginaFood, StoreShowsItsStateAndPauses) {
    Definir("loja", 200,
            LojaResposta(R"({"id":"a","start":"2026-12-14T10:00:00","end":"2026-12-14T11:00:00",)"
                         R"("description":"Chuva"},{"id":"b"},{"id":"c"},{"id":"d"})",
                         kHorariosVelhos));
    // The store read sends only its action.
    AbrirLoja();
    const auto corpos = Corpos("loja");
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0], R"({"acao":"loja"})");
    EXPECT_EQ(Pagina->AbaDaLoja->TituloLoja->text(), QStringLiteral("Lanchonete"));
    EXPECT_EQ(Pagina->AbaDaLoja->SubtituloLoja->text(), QStringLiteral("Rua A, 1"));
    // Four pauses: three lines.
    int linhas = 0;
    // Four pauses come back, but three pause lines are visible.
    for (QLabel* l : Pagina->AbaDaLoja->LinhasPausa)
        linhas += l->isVisible();
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(Pagina->AbaDaLoja->LinhasPausa[0]->text(),
              QStringLiteral("Pausada de 14/12 10:00 até 14/12 11:00\nChuva"));
    // The pause card grows 46 px per shown line on top of 218. The status area is 42 plus one
    // check's 22, which gives 64.
    EXPECT_EQ(Pagina->AbaDaLoja->CartaoPausa->height(), 3 * 46 + 218);
    EXPECT_EQ(Pagina->AbaDaLoja->AreaStatus->height(), 64);
    // The "OK" pill in its green, the area's own fill beside it.
    const QImage status = Pagina->AbaDaLoja->AreaStatus->grab().toImage();
    EXPECT_EQ(status.pixelColor(5, 14), CorRGB(0xE3F6EC));
    EXPECT_EQ(status.pixelColor(status.width() - 3, 60), CorRGB(0xE6F1FA));
    // The Monday from 09:00 lasting 120 minutes shows as 09:00-11:00. The save button stays off
    // until a day is edited.
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[0]->text(), QStringLiteral("09:00-11:00"));
    EXPECT_FALSE(Pagina->AbaDaLoja->BotaoSalvarHorarios->isEnabled());
    EXPECT_TRUE(Pagina->AbaDaLoja->CartaoHorarios->isVisible());

    // "Atualizar" while the store request runs does nothing; a failed refresh keeps the store.
    Definir("loja", 500, R"({"ok":false,"erro":"iFood fora do ar."})");
    Pagina->AbaDaLoja->AtualizarLoja();
    EXPECT_EQ(Pagina->AbaDaLoja->NotaLoja->text(), QStringLiteral("Atualizando…"));
    Pagina->AbaDaLoja->AtualizarLoja();
    Esperar();
    EXPECT_EQ(Corpos("loja").size(), 2u);
    EXPECT_EQ(Pagina->AbaDaLoja->NotaLoja->text(),
              QStringLiteral("O status se atualiza sozinho a cada 30 segundos."));
    EXPECT_EQ(Pagina->AbaDaLoja->TituloLoja->text(), QStringLiteral("Lanchonete"));
}

TEST_F(PaginaFood, AFirstStoreFailureSaysSo) {
    // When the first read fails there is no store to keep, so the title says it could not read it,
    // and the reply's error shows below.
    Definir("loja", 500, R"({"ok":false,"erro":"iFood fora do ar."})");
    AbrirLoja();
    EXPECT_EQ(Pagina->AbaDaLoja->TituloLoja->text(),
              QStringLiteral("Não consegui consultar a loja no iFood."));
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(), QStringLiteral("iFood fora do ar."));
    EXPECT_FALSE(Pagina->AbaDaLoja->LojaCarregada);
}

TEST_F(PaginaFood, OwnPausesStayForTwoMinutesAndRechecksFollow) {
    AbrirLoja();
    Definir(
        "pausar", 200,
        R"({"ok":true,"pausa":{"id":"p1","start":"2026-12-14T15:00:00","end":"2026-12-14T15:30:00"}})");
    // The reason is trimmed and its quotes are escaped in the body. The default duration sends 30
    // minutes.
    Pagina->AbaDaLoja->CampoMotivo->setText(QStringLiteral("  Muito \"movimento\" "));
    Pagina->AbaDaLoja->PausarLoja();
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(), QStringLiteral("Pausando a loja no iFood…"));
    Esperar();
    ASSERT_EQ(Corpos("pausar").size(), 1u);
    EXPECT_EQ(Corpos("pausar")[0],
              R"({"acao":"pausar","minutos":30,"motivo":"Muito \"movimento\""})");
    // The end time comes from the reply's pause, and the reason field is cleared after the save.
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Loja pausada no iFood até 14/12 15:30."));
    EXPECT_TRUE(Pagina->AbaDaLoja->CampoMotivo->text().isEmpty());
    // The refresh right after did not list it yet: it still shows.
    EXPECT_EQ(Corpos("loja").size(), 2u);
    EXPECT_EQ(IdsPausas(), std::vector<std::string>{"p1"});
    EXPECT_EQ(Pagina->AbaDaLoja->Rechecagens, 2);
    EXPECT_TRUE(Pagina->AbaDaLoja->TimerRecheque->isActive());
    EXPECT_EQ(Pagina->AbaDaLoja->TimerRecheque->interval(), 5000);
    // Re-checks: 5 s, then 7 s later, then the timer stops.
    Pagina->AbaDaLoja->AoRechecarLoja();
    EXPECT_EQ(Pagina->AbaDaLoja->Rechecagens, 1);
    EXPECT_EQ(Pagina->AbaDaLoja->TimerRecheque->interval(), 7000);
    Esperar();
    Pagina->AbaDaLoja->AoRechecarLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->Rechecagens, 0);
    Pagina->AbaDaLoja->AoRechecarLoja();
    EXPECT_FALSE(Pagina->AbaDaLoja->TimerRecheque->isActive());
    EXPECT_EQ(Corpos("loja").size(), 4u);
    EXPECT_EQ(IdsPausas(), std::vector<std::string>{"p1"});
    // After two minutes only the platform's list counts.
    FAgora += 3.0 / 1440;
    Pagina->AbaDaLoja->ConsultarLoja();
    Esperar();
    EXPECT_TRUE(IdsPausas().empty());

    // Another duration, and a reply without the pause.
    Definir("pausar", 200, R"({"ok":true})");
    // Choice 6 sends 1440 minutes. A reply without a pause gives the message without an end time.
    Pagina->AbaDaLoja->ComboDuracao->DefinirIndice(6);
    Pagina->AbaDaLoja->PausarLoja();
    Esperar();
    EXPECT_EQ(Corpos("pausar")[1], R"({"acao":"pausar","minutos":1440,"motivo":""})");
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(), QStringLiteral("Loja pausada no iFood."));
    // A refusal shows the error and changes nothing.
    Definir("pausar", 400, R"({"ok":false,"erro":"Loja já pausada."})");
    Pagina->AbaDaLoja->PausarLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(), QStringLiteral("Loja já pausada."));
    // A refused pause adds nothing to the page's own pauses; the list was emptied when p1 expired.
    EXPECT_TRUE(Pagina->AbaDaLoja->PausasProprias.empty());
}

TEST_F(PaginaFood, ReopenedPausesStayHiddenForTwoMinutes) {
    Definir("loja", 200,
            LojaResposta(R"({"id":"p9","start":"2026-12-14T14:00:00","end":"2026-12-14T16:00:00"})",
                         kHorariosVelhos));
    AbrirLoja();
    ASSERT_EQ(IdsPausas(), std::vector<std::string>{"p9"});
    // Reopening sends the pause's id from the shown line.
    Pagina->AbaDaLoja->BotoesReabrir[0]->AoClicar(Pagina->AbaDaLoja->BotoesReabrir[0]);
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Reabrindo a loja no iFood…"));
    Esperar();
    ASSERT_EQ(Corpos("reabrir").size(), 1u);
    EXPECT_EQ(Corpos("reabrir")[0], R"({"acao":"reabrir","pausaId":"p9"})");
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Pausa removida. A loja voltou a receber pedidos."));
    // The refresh right after still lists it: hidden.
    EXPECT_EQ(Corpos("loja").size(), 2u);
    EXPECT_TRUE(IdsPausas().empty());
    EXPECT_FALSE(Pagina->AbaDaLoja->LinhasPausa[0]->isVisible());
    EXPECT_EQ(Pagina->AbaDaLoja->Rechecagens, 2);
    // After the hold, the platform's listing counts again and p9 shows.
    FAgora += 3.0 / 1440;
    Pagina->AbaDaLoja->ConsultarLoja();
    Esperar();
    EXPECT_EQ(IdsPausas(), std::vector<std::string>{"p9"});
    // A busy main slot refuses with its message.
    Definir("cardapio", 200, kCardapioResposta);
    // Reopening uses the main slot. While a menu load holds it, the reopen is refused with the
    // waiting message and sends nothing.
    Pagina->CarregarCardapio(true);
    Pagina->AbaDaLoja->ReabrirLoja(0);
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Aguarde: ainda falando com o iFood…"));
    Esperar();
    EXPECT_EQ(Corpos("reabrir").size(), 1u);
}

TEST_F(PaginaFood, HoursSavedHereWinForTwoMinutes) {
    AbrirLoja();
    // Edited fields are never overwritten by a refresh.
    Pagina->AbaDaLoja->CamposDia[0]->setText(QStringLiteral("11:00-15:00; 18h-23h"));
    Pagina->AbaDaLoja->CamposDia[4]->setText(QStringLiteral("22:00-01:00"));
    EXPECT_TRUE(Pagina->AbaDaLoja->HorariosAlterados);
    EXPECT_TRUE(Pagina->AbaDaLoja->BotaoSalvarHorarios->isEnabled());
    Pagina->AbaDaLoja->ConsultarLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[0]->text(), QStringLiteral("11:00-15:00; 18h-23h"));
    ASSERT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 1u);

    // The body lists the turns in day order, Monday before Friday, with each time normalised.
    // After a plain ok the fields are rewritten from what was sent: ";" becomes ", " and "18h-23h"
    // becomes "18:00-23:00".
    Pagina->AbaDaLoja->SalvarHorarios();
    EXPECT_EQ(Pagina->AbaDaLoja->BotaoSalvarHorarios->Legenda(), QStringLiteral("Gravando…"));
    Esperar();
    ASSERT_EQ(Corpos("horarios").size(), 1u);
    EXPECT_EQ(Corpos("horarios")[0],
              R"({"acao":"horarios","turnos":[{"dia":"MONDAY","abre":"11:00","fecha":"15:00"},)"
              R"({"dia":"MONDAY","abre":"18:00","fecha":"23:00"},)"
              R"({"dia":"FRIDAY","abre":"22:00","fecha":"01:00"}]})");
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Horários gravados no iFood."));
    EXPECT_EQ(Pagina->AbaDaLoja->BotaoSalvarHorarios->Legenda(),
              QStringLiteral("Salvar horários no iFood"));
    EXPECT_FALSE(Pagina->AbaDaLoja->HorariosAlterados);
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[0]->text(), QStringLiteral("11:00-15:00, 18:00-23:00"));
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[4]->text(), QStringLiteral("22:00-01:00"));

    // The automatic refresh still brings the old hours: ours stay.
    FAgora += 60 * kSegundo;
    Pagina->AbaDaLoja->AoTimerLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 3u);
    // "Atualizar" within 3 s of the save would keep them too; later it shows the platform's.
    Pagina->AbaDaLoja->AtualizarLoja();
    Esperar();
    ASSERT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 1u);
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[0]->text(), QStringLiteral("09:00-11:00"));
    EXPECT_TRUE(Pagina->AbaDaLoja->CamposDia[4]->text().isEmpty());
}

TEST_F(PaginaFood, AnUpdateRightAfterTheSaveKeepsTheSavedHours) {
    AbrirLoja();
    // This reply returns its own list: a Tuesday from 08:00 for 240 minutes.
    Definir(
        "horarios", 200,
        R"({"ok":true,"horarios":[{"dayOfWeek":"TUESDAY","start":"08:00:00","duration":240}]})");
    Pagina->AbaDaLoja->CamposDia[1]->setText(QStringLiteral("8-12"));
    Pagina->AbaDaLoja->SalvarHorarios();
    Esperar();
    // The reply's own list replaces what was sent.
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[1]->text(), QStringLiteral("08:00-12:00"));
    EXPECT_TRUE(Pagina->AbaDaLoja->CamposDia[0]->text().isEmpty());
    // 2 s after the save, even a refresh the user asks for keeps the saved hours.
    FAgora += 2 * kSegundo;
    Pagina->AbaDaLoja->AtualizarLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[1]->text(), QStringLiteral("08:00-12:00"));
    // After two minutes even the automatic refresh shows the platform's.
    FAgora += 2.0 / 1440;
    Pagina->AbaDaLoja->ConsultarLoja();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[0]->text(), QStringLiteral("09:00-11:00"));
}

TEST_F(PaginaFood, ARefusedOrInvalidWeekChangesNothing) {
    AbrirLoja();
    // Text after the minutes: the day's message, nothing sent, nothing changed.
    Pagina->AbaDaLoja->CamposDia[0]->setText(QStringLiteral("11:00-15:00 18:00-23:00"));
    Pagina->AbaDaLoja->SalvarHorarios();
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Segunda: escreva os turnos assim: 08:00-12:00, 14:00-22:00."));
    EXPECT_TRUE(Corpos("horarios").empty());
    ASSERT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 1u);
    EXPECT_EQ(Pagina->AbaDaLoja->Loja.Turnos[0].Abre, "09:00");
    EXPECT_TRUE(Pagina->AbaDaLoja->HorariosAlterados);
    // An empty week.
    for (QLineEdit* c : Pagina->AbaDaLoja->CamposDia)
        c->clear();
    Pagina->AbaDaLoja->SalvarHorarios();
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Informe pelo menos um horário. Pra fechar a loja por um tempo, use a "
                             "pausa."));
    EXPECT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 1u);
    // The platform refuses: fields and list stay.
    Definir("horarios", 422, R"({"ok":false,"erro":"Horário inválido no iFood."})");
    Pagina->AbaDaLoja->CamposDia[2]->setText(QStringLiteral("10-14"));
    Pagina->AbaDaLoja->SalvarHorarios();
    Esperar();
    EXPECT_EQ(Pagina->AbaDaLoja->MensagemLoja->text(),
              QStringLiteral("Horário inválido no iFood."));
    EXPECT_EQ(Pagina->AbaDaLoja->CamposDia[2]->text(), QStringLiteral("10-14"));
    EXPECT_TRUE(Pagina->AbaDaLoja->HorariosAlterados);
    ASSERT_EQ(Pagina->AbaDaLoja->Loja.Turnos.size(), 1u);
    EXPECT_EQ(Pagina->AbaDaLoja->Loja.Turnos[0].Dia, "MONDAY");
    EXPECT_EQ(Pagina->AbaDaLoja->BotaoSalvarHorarios->Legenda(),
              QStringLiteral("Salvar horários no iFood"));
}

TEST_F(PaginaFood, JobSlotsRefuseWhileBusy) {
    Conectada();
    // The main slot takes one job at a time. A second main job is refused and never sent, while
    // the store's own slot still takes one store job.
    ASSERT_TRUE(Pagina->IniciarTrabalho(ttCardapio, R"({"acao":"cardapio","conferir":[]})", ""));
    EXPECT_FALSE(Pagina->IniciarTrabalho(ttPausar, R"({"acao":"pausar"})", ""));
    // The store has its own slot.
    EXPECT_TRUE(Pagina->IniciarTrabalho(ttLoja, R"({"acao":"loja"})", ""));
    EXPECT_FALSE(Pagina->IniciarTrabalho(ttLoja, R"({"acao":"loja"})", ""));
    Esperar();
    EXPECT_TRUE(Corpos("pausar").empty());
    EXPECT_EQ(Corpos("loja").size(), 1u);
}

// A check's line too long for the store card of a narrow page wraps instead of running past
// the card, and the card grows by the line it adds.
TEST_F(PaginaFood, ALongStoreCheckWrapsInANarrowCard) {
    // The single check carries a subtitle, so its line reads "title — subtitle".
    Definir("loja", 200,
            R"({"ok":true,"painel":{"nome":"Lanchonete","status":[{"operation":"DELIVERY",)"
            R"("state":"OK","message":{"title":"Tudo certo"},"validations":[{"state":"OK",)"
            R"("message":{"title":"Horário de funcionamento",)"
            R"("subtitle":"Dentro do horário cadastrado."}}]}]}})");
    AbrirLoja();
    TAbaLojaIfood& aba = *Pagina->AbaDaLoja;
    // At 1156 px the line fits: the area is 42 + 22 = 64, and the card is the area plus 102.
    Pagina->resize(1156, 712);
    Pagina->Arrumar();
    EXPECT_EQ(aba.AreaStatus->height(), 64);
    EXPECT_EQ(aba.CartaoLoja->height(), 64 + 102);
    Pagina->resize(814, 544);
    Pagina->Arrumar();
    const QString linha =
        QStringLiteral("Horário de funcionamento — Dentro do horário cadastrado.");
    const QFontMetrics fm(FonteKit(13, 0));
    // At 814 px the line is wider than the area less its 24 px of padding. The area must be at
    // least 42 plus the line's wrapped height, and the note and pause card move down with the
    // card.
    const int largura = aba.AreaStatus->width() - 24;
    ASSERT_GT(fm.horizontalAdvance(linha), largura);
    const int altura =
        fm.boundingRect(QRect(0, 0, largura, 1000), Qt::TextWordWrap, linha).height();
    EXPECT_GE(aba.AreaStatus->height(), 42 + altura);
    EXPECT_EQ(aba.CartaoLoja->height(), aba.AreaStatus->height() + 102);
    EXPECT_EQ(aba.NotaLoja->y(), aba.AreaStatus->height() + 76);
    EXPECT_GE(aba.CartaoPausa->y(), aba.CartaoLoja->geometry().bottom() + 1);
}

TEST_F(PaginaFood, AShopThatMayNotEditSeesNoHoursCard) {
    // No edit right and an empty store name.
    Definir("cardapio", 200, R"({"ok":true,"podeEditar":false,"painel":{"categorias":[]}})");
    Definir("loja", 200, R"({"ok":true,"painel":{"nome":""}})");
    AbrirLoja();
    // Without edit rights the hours card is hidden, and the store card takes the 620-px column
    // that CalcularLayoutAbaLoja gives without hours. An empty name falls back to a generic title.
    EXPECT_FALSE(Pagina->MenuEditavel());
    EXPECT_FALSE(Pagina->AbaDaLoja->CartaoHorarios->isVisible());
    EXPECT_EQ(Pagina->AbaDaLoja->CartaoLoja->width(), 620);
    EXPECT_EQ(Pagina->AbaDaLoja->TituloLoja->text(), QStringLiteral("Loja no iFood"));
    // No status line: the status area keeps 120 pixels for its one sentence.
    EXPECT_EQ(Pagina->AbaDaLoja->AreaStatus->height(), 120);
    // The card is 120 + 102 = 222. The pause card, with no pauses, is its bare 218, placed 30 +
    // 222 + 20 down.
    EXPECT_EQ(Pagina->AbaDaLoja->CartaoLoja->height(), 222);
    EXPECT_EQ(Pagina->AbaDaLoja->CartaoPausa->height(), 218);
    EXPECT_EQ(Pagina->AbaDaLoja->CartaoPausa->y(), 30 + 222 + 20);
}

// The header at the page sizes of a 1024, 1366 and 1920 window, with the settings drawer or
// the price table beside it: the actions stay inside the room the page has left, cover
// neither the title nor the platform buttons nor each other, and the lists start below them.
TEST_F(PaginaFood, HeaderStaysInsideThePageAtEverySize) {
    Conectada();
    // Sizes of the page in 1024, 1366 and 1920 windows, each bare, beside the drawer, or beside
    // the 440-px price table.
    const struct {
        int Largura, Altura;
        bool Gaveta;
        int Margem;  // the price table's room
    } casos[] = {
        {814, 544, false, 0},   {814, 544, true, 0},   {814, 544, false, 440},
        {946, 492, true, 0},  // the 1024-px window, its menu folded for the drawer
        {1156, 712, false, 0},  {1156, 712, true, 0},  {1156, 712, false, 440},
        {1710, 1024, false, 0}, {1710, 1024, true, 0},
    };
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.Largura) + (c.Gaveta ? " gaveta" : "") +
                                 " margem " + std::to_string(c.Margem);
        Pagina->DefinirMargemDireita(c.Margem);
        Pagina->resize(c.Largura, c.Altura);
        // The drawer is toggled only when its state differs from the case's, since
        // AlternarConfiguracoes flips it.
        if (Pagina->Gaveta->EstaAberto() != c.Gaveta) Pagina->AlternarConfiguracoes();
        Pagina->Arrumar();
        ASSERT_EQ(Pagina->Gaveta->EstaAberto(), c.Gaveta) << nome;
        // The room left is the page less the drawer's width or the margin; the controls must end
        // 32 px before it.
        const int visivel = c.Largura - (c.Gaveta ? Pagina->Gaveta->Largura : c.Margem);
        // The subtitle says all of itself, on more lines where the room is short, and the
        // actions keep off it as off the title.
        QLabel* subtitulo = Pagina->RotuloSubtitulo;
        // The subtitle keeps its full text at every size. Its height must cover the wrapped text,
        // and its lines must fit its width.
        EXPECT_EQ(subtitulo->text(), Pagina->TextoSubtitulo) << nome;
        EXPECT_GE(subtitulo->height(), subtitulo->wordWrap()
                                           ? subtitulo->heightForWidth(subtitulo->width())
                                           : subtitulo->sizeHint().height())
            << nome;
        EXPECT_LE(QFontMetrics(subtitulo->font())
                      .boundingRect(QRect(0, 0, subtitulo->width(), 1000),
                                    subtitulo->wordWrap() ? Qt::TextWordWrap : 0, subtitulo->text())
                      .width(),
                  subtitulo->width())
            << nome;
        // Each shown control must start 32 px in, end 32 px before the room's edge, and cross no
        // control checked before it.
        std::vector<QWidget*> controles{Pagina->BotoesPlataforma[0], Pagina->BotoesPlataforma[1],
                                        Pagina->BotaoTabela, Pagina->BotaoConfiguracoes, subtitulo};
        for (QWidget* p : Pagina->Pilulas)
            controles.push_back(p);
        int fundo = 0;
        for (size_t i = 0; i < controles.size(); ++i) {
            QWidget* w = controles[i];
            if (w->isHidden()) continue;
            const QRect g = w->geometry();
            EXPECT_GE(g.x(), 32) << nome << " " << i;
            EXPECT_LE(g.right() + 1, visivel - 32) << nome << " " << i;
            for (size_t j = 0; j < i; ++j) {
                if (controles[j]->isHidden()) continue;
                EXPECT_FALSE(g.intersects(controles[j]->geometry()))
                    << nome << " " << i << " x " << j;
            }
            // The header's lowest bottom edge, which the menu tab must start below.
            fundo = std::max(fundo, g.bottom() + 1);
        }
        EXPECT_FALSE(Pagina->Titulos->TituloCoberto()) << nome;
        // The menu's toolbar stays inside the room too (icons alone when it is short).
        for (QWidget* b : {static_cast<QWidget*>(Pagina->BotaoNovoItem),
                           static_cast<QWidget*>(Pagina->BotaoNovaCategoria),
                           static_cast<QWidget*>(Pagina->BotaoAtualizarCardapio)})
            if (!b->isHidden()) {
                EXPECT_LE(b->geometry().right() + 1, visivel - 32) << nome;
            }
        EXPECT_GE(Pagina->AbaCardapio->y(), fundo) << nome;
        // The menu tab stays beside the drawer or the price table while that leaves the list
        // its minimum; else it takes the whole page and they cover the list's right part.
        if (visivel - 44 >= TListaIfood::kLarguraMinima) {
            EXPECT_LE(Pagina->AbaCardapio->width(), visivel) << nome;
        } else {
            EXPECT_EQ(Pagina->AbaCardapio->width(), c.Largura) << nome;
        }
        EXPECT_GE(Pagina->Lista->width(), TListaIfood::kLarguraMinima) << nome;
        // There the menus keep beside the drawer, their switches and prices in view.
        if (c.Largura == 946) {
            EXPECT_LE(Pagina->AbaCardapio->width(), visivel) << nome;
            EXPECT_LE(Pagina->Painel99->width(), visivel) << nome;
        }
        // The search box's hint is drawn whole, in a shorter form where the box is narrow,
        // never cut.
        const QString dica = DicaMostrada(Pagina->CampoBusca);
        EXPECT_LE(QFontMetrics(Pagina->CampoBusca->font()).horizontalAdvance(dica),
                  Pagina->CampoBusca->width() - 25)
            << nome;
        EXPECT_TRUE(dica == QStringLiteral("Buscar item pelo nome ou código") ||
                    dica == QStringLiteral("Buscar item") || dica == QStringLiteral("Buscar"))
            << nome << " " << dica.toStdString();
    }
    // At the reference width the whole hint shows.
    Pagina->DefinirMargemDireita(0);
    if (Pagina->Gaveta->EstaAberto()) Pagina->AlternarConfiguracoes();
    Pagina->resize(1156, 712);
    Pagina->Arrumar();
    EXPECT_EQ(DicaMostrada(Pagina->CampoBusca), QStringLiteral("Buscar item pelo nome ou código"));
    // Wide again, the header is one row.
    Pagina->DefinirMargemDireita(0);
    if (Pagina->Gaveta->EstaAberto()) Pagina->AlternarConfiguracoes();
    Pagina->resize(1710, 1024);
    Pagina->Arrumar();
    // At 1710 px the header takes a single row, so the menu tab starts 96 px down.
    EXPECT_EQ(Pagina->AbaCardapio->y(), 96);
}

// The settings drawer docks on the window: it goes with the page, whichever is freed first.
TEST_F(PaginaFood, TheDrawerOnTheWindowGoesWithThePage) {
    // The drawer is parented to the window, not the page. The test frees the page first in one
    // pass and the window alone in the other.
    for (bool paginaPrimeiro : {true, false}) {
        auto janela = std::make_unique<QWidget>();
        janela->resize(1300, 800);
        // The page belongs to the window: it is deleted by hand in one pass and by the window's
        // reset in the other.
        auto* pagina = new TPaginaIfood(janela.get());
        pagina->setGeometry(0, 0, 1300, 800);
        janela->show();
        pagina->DefinirEstadoFood(false, false, false, -1);
        pagina->Ativar();
        pagina->AlternarConfiguracoes();
        ASSERT_TRUE(pagina->Gaveta->EstaAberto());
        EXPECT_EQ(pagina->Gaveta->parentWidget(), janela.get());
        if (paginaPrimeiro) {
            delete pagina;
            // Deleting the page takes its drawer off the window too, leaving no side panel behind.
            EXPECT_TRUE(janela->findChildren<TPainelLateral*>().isEmpty());
        }
        janela.reset();
    }
}

}  // namespace teste_uifoodpg
