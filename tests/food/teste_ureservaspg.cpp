// The reservations page and its data client over the REST stand-in: the day's query, the
// create and status bodies, the renewal after a 401, seating a party (the table check, the
// bill, the reservation marked), the form's checks, the labels and the table chooser, and
// demo mode sending nothing.
#include "ambiente.h"
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/ucopias.h"
#include "core/ulojaexemplo.h"
#include "food/ureservaspg.h"
#include "modo_demo_teste.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace teste_ureservaspg {

using namespace ov;
using namespace ov::teste;

// Each path names a table the tests script answers for: reservations are read, created and patched
// here, bills go to kContas, and kSalao is read by the page for its qtd_mesas table count.
const std::string kReservas = "/rest/v1/salao_reservas";
const std::string kContas = "/rest/v1/contas";
const std::string kSalao = "/rest/v1/empresa_salao_config";

// Two open reservations (the second for later), one "chegou", one open in between, as the
// server sends them (by time), at 19:00, 19:30, 20:00 and 21:00 São Paulo time.
const std::string kDia =
    R"([{"id":"a","nome":"Ana","telefone":"11987654321","pessoas":4,)"
    R"("quando":"2026-12-14T22:00:00+00:00","observacao":"janela","status":"confirmada",)"
    R"("conta_id":null,"origem":"balcao"},)"
    R"({"id":"b","nome":"Bruno","telefone":null,"pessoas":1,"quando":"2026-12-14T22:30:00",)"
    R"("status":"chegou","origem":"balcao","conta_id":"c9"},)"
    R"({"id":"c","nome":"Carla","telefone":"1133334444","pessoas":2,)"
    R"("quando":"2026-12-14T23:00:00","status":"pendente","origem":"whatsapp"},)"
    R"({"id":"d","nome":"Davi","pessoas":3,"quando":"2026-12-15T00:00:00","status":"nao_veio"}])";

// A fixture over the scripted REST backend: Api records every request in arrival order and replies
// with whatever Responder or ResponderCom last set for that method and path.
class Reservas : public TTesteBackend {
protected:
    void SetUp() override {
        GarantirAplicacao();
        TTesteBackend::SetUp();
        // The company id holds a space on purpose: query strings must carry it as emp%201, while
        // JSON bodies keep "emp 1" as it is. The tokens t1 and r1 are the starting pair that the
        // 401 case replaces with t2.
        AlterarSessao([](TSessao& s) {
            s.EmpresaId = "emp 1";
            s.TokenAcesso = "t1";
            s.TokenRenovacao = "r1";
        });
    }
    // The requests of one method to one table, in order.
    std::vector<TRequisicaoRecebida> De(const std::string& metodo, const std::string& caminho) {
        // The match uses the path without its query, so every GET on one table counts together
        // whatever its filters. The log order is kept, which lets back() pick the latest.
        std::vector<TRequisicaoRecebida> achadas;
        for (const TRequisicaoRecebida& r : Api->Requisicoes())
            if (r.Metodo == metodo && r.CaminhoSemConsulta() == caminho) achadas.push_back(r);
        return achadas;
    }
    // A page on the given day, shown and activated.
    void Abrir(TPaginaReservas& p, TDateTime dia) {
        // Dia must be set before Ativar, because activation loads that day. The 1280×800 size
        // fixes the layout numbers checked later, such as the column width of 1280 − 64 − 324.
        p.Dia = dia;
        p.resize(1280, 800);
        p.show();
        p.Ativar();
    }
    // The slash in "r/1" checks that the id is percent-encoded in the PATCH filter as r%2F1. The
    // four people become qtd_pessoas 4 in the bill that seating opens.
    TReserva UmaReserva() {
        TReserva r;
        r.Id = "r/1";
        r.Nome = "Ana";
        r.Pessoas = 4;
        r.Status = "confirmada";
        return r;
    }
    // One error string is shared across calls. Successful calls leave it empty again, which the []
    // case and the first seating check rely on.
    std::string erro;
};

// ---- pure rules ---------------------------------------------------------------------------------

TEST(RegrasReservas, DayLabelsSummaryPhonesAndOrder) {
    // Fractional days are hours, so hoje + 0.8 against hoje + 0.1 is still the same calendar day
    // and reads "Hoje". Days two or more away, and past days such as 13/12, get the weekday and
    // the year.
    const TDateTime hoje = DataHoraTeste(2026, 12, 14);  // a Monday
    EXPECT_EQ(TextoDiaReservas(hoje + 0.8, hoje + 0.1), QStringLiteral("Hoje, 14/12"));
    EXPECT_EQ(TextoDiaReservas(hoje + 1, hoje), QStringLiteral("Amanhã, 15/12"));
    EXPECT_EQ(TextoDiaReservas(hoje + 2, hoje), QStringLiteral("quarta, 16/12/2026"));
    EXPECT_EQ(TextoDiaReservas(hoje - 1, hoje), QStringLiteral("domingo, 13/12/2026"));
    EXPECT_EQ(TextoDiaReservas(hoje + 5, hoje), QStringLiteral("sábado, 19/12/2026"));

    // Each reservation is named after its status, so the ordering check can read statuses back
    // from the names.
    auto reserva = [](const char* status, int pessoas) {
        TReserva r;
        r.Status = status;
        r.Pessoas = pessoas;
        r.Nome = status;
        return r;
    };
    // The summary counts only pendente and confirmada and sums their people. "em aberto" is added
    // only when the list also holds a closed one. For example, confirmada 4, nao_veio 5 and
    // confirmada 2 give 2 open with 6 people, with nao_veio left out.
    const struct {
        TReservas Lista;
        const char* Resumo;
    } casos[] = {
        {{}, "Nenhuma reserva neste dia."},
        {{reserva("chegou", 2), reserva("cancelada", 3)}, "Nenhuma reserva em aberto neste dia."},
        {{reserva("pendente", 1)}, "1 reserva · 1 pessoa esperada"},
        {{reserva("confirmada", 4), reserva("nao_veio", 5), reserva("confirmada", 2)},
         "2 reservas em aberto · 6 pessoas esperadas"},
        {{reserva("confirmada", 4), reserva("pendente", 2)}, "2 reservas · 6 pessoas esperadas"},
        {{reserva("pendente", 3), reserva("chegou", 2)},
         "1 reserva em aberto · 3 pessoas esperadas"},
    };
    // The streamed text names the failing case in the test output.
    for (const auto& c : casos)
        EXPECT_EQ(ResumoReservas(c.Lista), QString::fromUtf8(c.Resumo)) << c.Resumo;

    // The input order is chegou, confirmada, cancelada, pendente. The result puts the two open
    // ones first, and in this case each group also keeps its input order.
    const TReservas ordem = OrdenarReservas({reserva("chegou", 1), reserva("confirmada", 1),
                                             reserva("cancelada", 1), reserva("pendente", 1)});
    std::vector<std::string> nomes;
    for (const TReserva& r : ordem)
        nomes.push_back(r.Nome);
    EXPECT_EQ(nomes, (std::vector<std::string>{"confirmada", "pendente", "chegou", "cancelada"}));

    // Already-formatted text stays as it is. Eleven digits become (DD) 5-4 and ten digits (DD)
    // 4-4, and other lengths such as "+55 11" pass unchanged.
    EXPECT_EQ(FormatarTelefoneReservas("(11) 98765-4321"), "(11) 98765-4321");
    EXPECT_EQ(FormatarTelefoneReservas("11987654321"), "(11) 98765-4321");
    EXPECT_EQ(FormatarTelefoneReservas("1133334444"), "(11) 3333-4444");
    EXPECT_EQ(FormatarTelefoneReservas("+55 11"), "+55 11");
    // Every non-digit is dropped, including the parentheses, the space and the dot.
    EXPECT_EQ(SoDigitosReservas("(11) 9.8"), "1198");
    // Seven seconds as a fraction of a day (7 / 86400) show up as :07. The output ends in Z with
    // no offset.
    EXPECT_EQ(FormatarAgoraUtcReservas(DataHoraTeste(2026, 12, 14, 9, 5) + 7.0 / 86400),
              "2026-12-14T09:05:07Z");
    // Unknown statuses pass through unchanged.
    EXPECT_EQ(TextoSituacaoReserva("pendente"), "a confirmar");
    EXPECT_EQ(TextoSituacaoReserva("nao_veio"), "não veio");
    EXPECT_EQ(TextoSituacaoReserva("outra"), "outra");
    EXPECT_EQ(TextoPessoasReserva(1), QStringLiteral("1 pessoa"));
}

// The fields are checked in a fixed order: name, people, day, then hour. Each case breaks one
// field, so only that field's message is expected.
TEST(RegrasReservas, TheFormIsCheckedInOrder) {
    const struct {
        const char *Nome, *Pessoas, *Dia, *Hora;
        const char* Erro;  // nullptr: accepted
        int PessoasLidas;
        const char* HoraLida;
    } casos[] = {
        {"  ", "2", "14/12/2026", "20:00", "Diga o nome de quem reservou.", 0, ""},
        {"Ana", "0", "14/12/2026", "20:00", "Quantas pessoas?", 0, ""},
        {"Ana", "501", "14/12/2026", "20:00", "Quantas pessoas?", 0, ""},
        {"Ana", "x", "14/12/2026", "20:00", "Quantas pessoas?", 0, ""},
        {"Ana", " 1 ", "14/12/2026", "20:00", nullptr, 1, "20:00"},
        {"Ana", "500", "14/12/2026", "8:5", nullptr, 500, "08:05"},
        {"Ana", "2", "31/02/2026", "20:00", "Dia inválido. Use dd/mm/aaaa.", 0, ""},
        {"Ana", "2", "2026-12-14", "20:00", "Dia inválido. Use dd/mm/aaaa.", 0, ""},
        {"Ana", "2", "14/12/2026", "20", "Hora inválida. Use hh:mm (ex.: 20:30).", 0, ""},
        {"Ana", "2", "14/12/2026", "24:00", "Hora inválida. Use hh:mm (ex.: 20:30).", 0, ""},
        {"Ana", "2", "14/12/2026", "20:60", "Hora inválida. Use hh:mm (ex.: 20:30).", 0, ""},
        {"Ana", "2", "14/12/2026", "20:", "Hora inválida. Use hh:mm (ex.: 20:30).", 0, ""},
        {"Ana", "2", "14/12/2026", " 0:00 ", nullptr, 2, "00:00"},
    };
    // People must be 1 to 500 after trimming, so " 1 " and "500" pass while 0, 501 and "x" fail.
    // The hour is padded, so "8:5" reads as "08:05" and " 0:00 " as "00:00". "24:00", "20:60",
    // "20" and "20:" fail. The day must be a real dd/mm/yyyy date, so 31/02 and ISO form are
    // refused.
    for (const auto& c : casos) {
        TNovaReservaLida lida;
        QString erro;
        const bool ok =
            ConferirNovaReserva(QString::fromUtf8(c.Nome), c.Pessoas, c.Dia, c.Hora, lida, erro);
        EXPECT_EQ(ok, c.Erro == nullptr) << c.Pessoas << " " << c.Hora;
        if (c.Erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.Erro)) << c.Pessoas << " " << c.Hora;
        } else {
            EXPECT_EQ(lida.Pessoas, c.PessoasLidas);
            EXPECT_EQ(lida.Hora, c.HoraLida);
            // Every accepted case reads the day as midnight of 14/12/2026.
            EXPECT_EQ(lida.Dia, DataHoraTeste(2026, 12, 14));
        }
    }
}

// ---- data client --------------------------------------------------------------------------------

TEST_F(Reservas, TheDayQueryItsAnswersAndOneRenewal) {
    // Every GET on the reservations table answers with the four-row day until replaced.
    Api->Responder("GET", kReservas, 200, kDia);
    TReservas lista;
    // The 15:00 time part does not narrow the query: the filter spans the whole day, from
    // 00:00:00-03:00 to 23:59:59-03:00, and is sorted by quando.
    ASSERT_TRUE(CarregarReservas(lista, erro, DataHoraTeste(2026, 12, 14, 15)));
    const auto reqs = De("GET", kReservas);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/salao_reservas?select=id,nome,telefone,pessoas,quando,observacao,status,"
              "conta_id,origem&empresa_id=eq.emp%201&quando=gte.2026-12-14T00:00:00-03:00"
              "&quando=lte.2026-12-14T23:59:59-03:00&order=quando.asc");
    // The server order is kept by the client, so rows a, b, c and d arrive in order. Sorting is
    // left to the page.
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0].Id, "a");
    EXPECT_EQ(lista[0].Telefone, "11987654321");
    EXPECT_EQ(lista[0].Observacao, "janela");
    EXPECT_EQ(lista[0].Pessoas, 4);
    // 22:00+00:00 reads as 19:00 local. Row d has no offset, yet its 00:00 on the 15th reads as
    // 21:00 on the 14th, so offset-less times are taken as UTC too.
    EXPECT_EQ(lista[0].Quando, DataHoraTeste(2026, 12, 14, 19));
    EXPECT_EQ(lista[1].ContaId, "c9");
    // A null phone becomes an empty string.
    EXPECT_EQ(lista[1].Telefone, "");
    EXPECT_EQ(lista[2].Origem, "whatsapp");
    EXPECT_EQ(lista[3].Quando, DataHoraTeste(2026, 12, 14, 21));
    // Nothing of this page is kept in the response cache.
    EXPECT_FALSE(std::filesystem::exists(PastaCopias()) &&
                 !std::filesystem::is_empty(PastaCopias()));

    // A non-2xx status gives the load message with its code. A 200 whose body is not JSON, or is a
    // JSON object rather than an array, is "unexpected". No answer at all gives the no-internet
    // text. An empty array succeeds and clears the error.
    const struct {
        TRespostaSimulada Resposta;
        bool Ok;
        const char* Erro;
    } casos[] = {
        {Resposta(500, "{}"), false, "Não consegui carregar as reservas (500)."},
        {Resposta(200, "<html>"), false, "Resposta inesperada do servidor."},
        {Resposta(200, R"({"a":1})"), false, "Resposta inesperada do servidor."},
        {SemResposta(), false, kSemInternetReservas},
        {Resposta(200, "[]"), true, ""},
    };
    for (const auto& c : casos) {
        Api->Responder("GET", kReservas, c.Resposta);
        EXPECT_EQ(CarregarReservas(lista, erro, DataHoraTeste(2026, 12, 14)), c.Ok) << c.Erro;
        EXPECT_EQ(erro, c.Erro);
    }

    // A 401: one renewal, one repeat with the new token.
    Api->EsquecerRequisicoes();
    // Only a request carrying the renewed token succeeds. A pass therefore proves the repeat used
    // t2 and not t1.
    Api->ResponderCom("GET", kReservas, [](const TRequisicaoRecebida& r) {
        return r.Cabecalho("Authorization") == "Bearer t2" ? Resposta(200, "[]")
                                                           : Resposta(401, "{}");
    });
    Api->Responder("POST", "/auth/v1/token", 200, R"({"access_token":"t2"})");
    EXPECT_TRUE(CarregarReservas(lista, erro, DataHoraTeste(2026, 12, 14)));
    // One GET was refused, one was repeated after the renewal, and there was exactly one token
    // request, with no loop.
    EXPECT_EQ(De("GET", kReservas).size(), 2u);
    EXPECT_EQ(De("POST", "/auth/v1/token").size(), 1u);
}

// The second call passes "sem" as the phone and a blank observation. Both come out as JSON null:
// the phone has no digits, and the observation is empty after trimming.
TEST_F(Reservas, CreateAndStatusBodies) {
    Api->Responder("POST", kReservas, 201, "");
    ASSERT_TRUE(CriarReserva("Zé \"Grande\"", "(11) 98765-4321", 6, erro, "  perto da janela ",
                             "08:05", DataHoraTeste(2026, 12, 20)));
    ASSERT_TRUE(CriarReserva("Ana", "sem", 2, erro, "   ", "20:00", DataHoraTeste(2026, 12, 20)));
    auto reqs = De("POST", kReservas);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Caminho, kReservas);
    // The create asks for a minimal return, so an empty 201 body is enough for success.
    EXPECT_EQ(reqs[0].Cabecalho("Prefer"), "return=minimal");
    // The quote inside the name is escaped, the phone is reduced to digits, and the observation is
    // trimmed. Day and hour combine into a -03:00 timestamp. Status confirmada and origem balcao
    // are fixed in both bodies.
    EXPECT_EQ(reqs[0].Corpo,
              R"({"empresa_id":"emp 1","nome":"Zé \"Grande\"","telefone":"11987654321",)"
              R"("pessoas":6,"quando":"2026-12-20T08:05:00-03:00","observacao":"perto da janela",)"
              R"("status":"confirmada","origem":"balcao"})");
    EXPECT_EQ(reqs[1].Corpo,
              R"({"empresa_id":"emp 1","nome":"Ana","telefone":null,"pessoas":2,)"
              R"("quando":"2026-12-20T20:00:00-03:00","observacao":null,"status":"confirmada",)"
              R"("origem":"balcao"})");
    Api->Responder("POST", kReservas, 409, "{}");
    EXPECT_FALSE(CriarReserva("Ana", "", 2, erro, "", "20:00", DataHoraTeste(2026, 12, 20)));
    // A refused create reports "O servidor recusou" with the code, unlike the load message.
    EXPECT_EQ(erro, "O servidor recusou (409).");

    Api->Responder("PATCH", kReservas, 204, "");
    ASSERT_TRUE(AtualizarSituacaoReserva("r/1", "cancelada", "", erro));
    ASSERT_TRUE(AtualizarSituacaoReserva("r2", "chegou", "c\"1", erro));
    reqs = De("PATCH", kReservas);
    ASSERT_EQ(reqs.size(), 2u);
    // The PATCH filters on both the encoded id and the company, so it cannot touch another
    // company's row with the same id.
    EXPECT_EQ(reqs[0].Caminho, "/rest/v1/salao_reservas?id=eq.r%2F1&empresa_id=eq.emp%201");
    EXPECT_EQ(reqs[0].Cabecalho("Prefer"), "return=minimal");
    // The body holds the new status and an atualizado_em in UTC with seconds and Z. conta_id is
    // added only when non-empty, so the first body has nothing after the timestamp.
    const std::regex forma(
        R"(\{"status":"cancelada","atualizado_em":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})");
    EXPECT_TRUE(std::regex_match(reqs[0].Corpo, forma)) << reqs[0].Corpo;
    // conta_id follows the timestamp and is JSON-escaped (c\"1).
    EXPECT_NE(reqs[1].Corpo.find(R"(Z","conta_id":"c\"1"})"), std::string::npos) << reqs[1].Corpo;
    Api->Responder("PATCH", kReservas, 400, "{}");
    EXPECT_FALSE(AtualizarSituacaoReserva("r2", "chegou", "", erro));
    EXPECT_EQ(erro, "O servidor recusou (400).");
    Api->Responder("PATCH", kReservas, SemResposta());
    EXPECT_FALSE(AtualizarSituacaoReserva("r2", "chegou", "", erro));
    EXPECT_EQ(erro, kSemInternetReservas);
}

// The test scripts a free table, a bill creation that echoes its row, and a reservation patch.
TEST_F(Reservas, SeatingOnAFreeTableOpensTheBillAndMarksTheReservation) {
    Api->Responder("GET", kContas, 200, "[]");
    Api->Responder("POST", kContas, 201, R"([{"id":"conta-7","status":"aberta"}])");
    Api->Responder("PATCH", kReservas, 204, "");
    ASSERT_TRUE(SentarReserva(UmaReserva(), 7, erro));
    EXPECT_EQ(erro, "");
    const auto reqs = Api->Requisicoes();
    // Exactly three requests, in this order: check the table, open the bill, mark the reservation.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].Metodo, "GET");
    // The check asks for at most one open table bill with referencia 7 in this company.
    EXPECT_EQ(reqs[0].Caminho,
              "/rest/v1/contas?select=id&empresa_id=eq.emp%201&tipo=eq.mesa"
              "&referencia=eq.7&status=eq.aberta&limit=1");
    EXPECT_EQ(reqs[1].Metodo, "POST");
    EXPECT_EQ(reqs[1].Caminho, kContas);
    // The bill insert asks for the row back, because its id is needed for the reservation's
    // conta_id. referencia is sent as the string "7", and qtd_pessoas comes from the reservation.
    EXPECT_EQ(reqs[1].Cabecalho("Prefer"), "return=representation");
    EXPECT_EQ(reqs[1].Corpo, R"({"empresa_id":"emp 1","tipo":"mesa","referencia":"7",)"
                             R"("qtd_pessoas":4,"status":"aberta"})");
    EXPECT_EQ(reqs[2].Metodo, "PATCH");
    EXPECT_EQ(reqs[2].Caminho, "/rest/v1/salao_reservas?id=eq.r%2F1&empresa_id=eq.emp%201");
    // The reservation becomes chegou and links the bill id conta-7 from the POST reply.
    EXPECT_NE(reqs[2].Corpo.find(R"({"status":"chegou","atualizado_em":")"), std::string::npos);
    EXPECT_NE(reqs[2].Corpo.find(R"(Z","conta_id":"conta-7"})"), std::string::npos);

    // The bill opened but the reservation was not marked: true, and the error says why.
    Api->Responder("PATCH", kReservas, 500, "{}");
    // The bill now exists, so seating still returns true, but erro carries the PATCH failure.
    // Callers must look at erro even on success, as the page's red message does.
    EXPECT_TRUE(SentarReserva(UmaReserva(), 7, erro));
    EXPECT_EQ(erro, "O servidor recusou (500).");
}

TEST_F(Reservas, SeatingCreatesNothingWithoutAFreshEmptyAnswer) {
    // A cached copy of the check on disk must not count: this page never reads the cache.
    const std::string caminho =
        "/rest/v1/contas?select=id&empresa_id=eq.emp%201&tipo=eq.mesa"
        "&referencia=eq.3&status=eq.aberta&limit=1";
    // The cache file is written under the exact name this check path would use, holding an empty
    // list. If seating read it, table 3 would look free.
    GravarCopia(NomeArquivoCopia("api", caminho), "[]");
    // Any non-empty array counts as occupied, even one without an id. Any non-2xx status fails
    // with its code, even a 404 with an empty list. A 200 that is not an array is "unexpected".
    const struct {
        TRespostaSimulada Resposta;
        const char* Erro;
    } casos[] = {
        {Resposta(200, R"([{"id":"c1"}])"), "A mesa 3 já está ocupada. Escolha outra."},
        {Resposta(200, R"([{"outro":1}])"), "A mesa 3 já está ocupada. Escolha outra."},
        {Resposta(500, "<html>erro</html>"), "Não consegui abrir a mesa (500)."},
        {Resposta(404, "[]"), "Não consegui abrir a mesa (404)."},
        {Resposta(200, "<html>id</html>"), "Resposta inesperada do servidor."},
        {Resposta(200, R"({"id":"x"})"), "Resposta inesperada do servidor."},
        {SemResposta(), kSemInternetReservas},
    };
    for (const auto& c : casos) {
        Api->Responder("GET", kContas, c.Resposta);
        EXPECT_FALSE(SentarReserva(UmaReserva(), 3, erro)) << c.Erro;
        EXPECT_EQ(erro, c.Erro);
    }
    // The offline flag alone stops seating with the no-internet text. It is reset right after so
    // the later requests in this test go out.
    ModoSemInternet = true;
    EXPECT_FALSE(SentarReserva(UmaReserva(), 3, erro));
    EXPECT_EQ(erro, kSemInternetReservas);
    ModoSemInternet = false;
    // None of the failed checks above went on to create a bill or mark the reservation.
    EXPECT_EQ(De("POST", kContas).size(), 0u);
    EXPECT_EQ(De("PATCH", kReservas).size(), 0u);

    // A refused bill: nothing marked.
    Api->Responder("GET", kContas, 200, "[]");
    Api->Responder("POST", kContas, 409, "{}");
    EXPECT_FALSE(SentarReserva(UmaReserva(), 3, erro));
    EXPECT_EQ(erro, "Não consegui abrir a mesa (409).");
    Api->Responder("POST", kContas, SemResposta());
    EXPECT_FALSE(SentarReserva(UmaReserva(), 3, erro));
    EXPECT_EQ(erro, kSemInternetReservas);
    EXPECT_EQ(De("PATCH", kReservas).size(), 0u);
}

// ---- page ---------------------------------------------------------------------------------------

TEST_F(Reservas, ThePageListsTheDayOpenOnesFirstAndShowsAReservation) {
    // The page reads the hall config on activation: qtd_mesas 12 becomes QtdMesas and sizes the
    // table chooser.
    Api->Responder("GET", kSalao, 200, R"([{"qtd_mesas":12}])");
    Api->Responder("GET", kReservas, 200, kDia);
    TPaginaReservas p;
    Abrir(p, DataHoraTeste(2026, 12, 14));
    EXPECT_EQ(p.QtdMesas, 12);
    ASSERT_EQ(p.Lista->Items.Count(), 4);
    // The rows come open first: Ana and Carla, then Bruno and Davi. The sub-items are name, people
    // text and status text, and "chegou" shows as "na mesa".
    const QStringList esperadas[] = {
        {"Ana", "4 pessoas", "confirmada"},
        {"Carla", "2 pessoas", "a confirmar"},
        {"Bruno", "1 pessoa", "na mesa"},
        {"Davi", "3 pessoas", "não veio"},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.Lista->Items[i]->SubItems, esperadas[i]) << i;
    // The caption is the local time of day as HH:MM, and the pending row gets its own text colour.
    EXPECT_EQ(p.Lista->Items[0]->Caption, QStringLiteral("19:00"));
    EXPECT_EQ(p.Lista->Items[1]->Caption, QStringLiteral("20:00"));
    EXPECT_EQ(p.Lista->Items[1]->CorTexto, QColor(154, 107, 0));
    // Ana (4) and Carla (2) are open, giving 6 people. Bruno and Davi make it "em aberto".
    EXPECT_EQ(p.RotuloResumo->text(), QStringLiteral("2 reservas em aberto · 6 pessoas esperadas"));
    // The second column takes the width left over: 1280 − 64 − 324 = 892 while the panel is
    // closed.
    EXPECT_EQ(p.Lista->Columns[1]->Width(), 1280 - 64 - 324);
    // The button sits 182 px from the right edge and is 150 px wide, leaving a 32 px margin.
    EXPECT_EQ(p.BotaoNova->geometry(), QRect(1280 - 182, 76, 150, 38));

    // A click on the second row opens it.
    QTest::mouseClick(p.Lista, Qt::LeftButton, {},
                      QPoint(100, p.Lista->AlturaCabecalho + p.Lista->AlturaLinha + 20));
    // The click lands one header plus one row plus 20 px down, inside the second row. Indexes
    // follow the sorted list, so this is Carla.
    EXPECT_EQ(p.Selecionada, 1);
    EXPECT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.RotuloNome->text(), QStringLiteral("Carla"));
    // The first line is date, time and people. The second is the formatted phone with the origin;
    // for Ana the second part is her observation instead.
    EXPECT_EQ(
        p.RotuloDetalhes->text(),
        QStringLiteral("14/12/2026 às 20:00  ·  2 pessoas\n(11) 3333-4444  ·  pelo WhatsApp"));
    EXPECT_EQ(p.RotuloSituacao->text(), QStringLiteral("Situação: a confirmar"));
    // A pending reservation shows both confirm and arrived. The confirmed one (index 0) hides
    // confirm.
    EXPECT_FALSE(p.BotaoConfirmar->isHidden());
    EXPECT_FALSE(p.BotaoChegou->isHidden());
    // With the side panel open, the column loses 440 px: 1280 − 440 − 64 − 324 = 452.
    EXPECT_EQ(p.Lista->Columns[1]->Width(), 1280 - 440 - 64 - 324);

    p.MostrarReserva(0);
    EXPECT_TRUE(p.BotaoConfirmar->isHidden());
    EXPECT_EQ(p.RotuloDetalhes->text(),
              QStringLiteral("14/12/2026 às 19:00  ·  4 pessoas\n(11) 98765-4321  ·  janela"));
    // Index 2 is Bruno (chegou): arrived and cancel are hidden and the panel explains why. Index 3
    // is Davi (nao_veio), who reads as resolved.
    p.MostrarReserva(2);
    EXPECT_TRUE(p.BotaoChegou->isHidden());
    EXPECT_TRUE(p.BotaoCancelar->isHidden());
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("A turma já foi para a mesa."));
    // Bruno's null phone shows as "sem telefone".
    EXPECT_TRUE(p.RotuloDetalhes->text().contains(QStringLiteral("sem telefone")));
    p.MostrarReserva(3);
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("Esta reserva já foi resolvida."));

    // A status change reloads the day and says so; a refusal stays in the panel.
    p.MostrarReserva(1);
    Api->Responder("PATCH", kReservas, 500, "{}");
    // A refused change keeps the panel open, with the server message in the panel warning.
    p.MudarSituacaoReserva("confirmada");
    EXPECT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("O servidor recusou (500)."));
    Api->Responder("PATCH", kReservas, 204, "");
    p.MudarSituacaoReserva("confirmada");
    // A success closes the panel, reports the change in the page status, and patches Carla's id
    // "c".
    EXPECT_FALSE(p.Painel->EstaAberto());
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Reserva de Carla: confirmada."));
    EXPECT_EQ(De("PATCH", kReservas).back().Caminho,
              "/rest/v1/salao_reservas?id=eq.c&empresa_id=eq.emp%201");

    // Moving between days; a failed load keeps the list.
    Api->Responder("GET", kReservas, 500, "{}");
    // The handler is called directly. The day still advances when the load fails, the old four
    // rows stay, and the error goes to the page status.
    p.BotaoProximoDia->AoClicar(p.BotaoProximoDia);
    EXPECT_EQ(p.Dia, DataHoraTeste(2026, 12, 15));
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Não consegui carregar as reservas (500)."));
    EXPECT_EQ(p.Lista->Items.Count(), 4);
    EXPECT_NE(De("GET", kReservas).back().Caminho.find("quando=gte.2026-12-15T00:00:00-03:00"),
              std::string::npos);
    Api->Responder("GET", kReservas, 200, "[]");
    // Two steps back go from 15/12 through 14/12 to 13/12. The day label is built from the
    // server's today, and the empty answer clears the list and the summary.
    p.BotaoDiaAnterior->AoClicar(p.BotaoDiaAnterior);
    p.BotaoDiaAnterior->AoClicar(p.BotaoDiaAnterior);
    EXPECT_EQ(p.Dia, DataHoraTeste(2026, 12, 13));
    EXPECT_EQ(p.RotuloDia->text(), TextoDiaReservas(p.Dia, ObterHojeServidor()));
    EXPECT_EQ(p.Lista->Items.Count(), 0);
    EXPECT_EQ(p.RotuloResumo->text(), QStringLiteral("Nenhuma reserva neste dia."));
}

TEST_F(Reservas, ADayReplyThatIsNotAListSaysSoAndKeepsTheList) {
    Api->Responder("GET", kSalao, 200, R"([{"qtd_mesas":12}])");
    Api->Responder("GET", kReservas, 200, kDia);
    TPaginaReservas p;
    Abrir(p, DataHoraTeste(2026, 12, 14));
    ASSERT_EQ(p.Lista->Items.Count(), 4);
    // An object, null and a bare string are all non-lists. Each click moves a day on, yet the four
    // rows shown stay.
    for (const char* corpo : {R"({"a":1})", "null", R"("texto")"}) {
        Api->Responder("GET", kReservas, 200, corpo);
        QTest::mouseClick(p.BotaoProximoDia, Qt::LeftButton);
        EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Resposta inesperada do servidor."))
            << corpo;
        EXPECT_EQ(p.Lista->Items.Count(), 4) << corpo;
    }
}

TEST_F(Reservas, SeatingThroughTheChooser) {
    Api->Responder("GET", kSalao, 200, R"([{"qtd_mesas":12}])");
    Api->Responder("GET", kReservas, 200, kDia);
    TPaginaReservas p;
    Abrir(p, DataHoraTeste(2026, 12, 14));
    p.MostrarReserva(0);
    p.EscolherMesa();
    // The chooser opens with one button per table, 12 here.
    ASSERT_FALSE(p.EscolhaMesa->isHidden());
    ASSERT_EQ(p.BotoesMesas.size(), 12u);
    // Seven a row at a 56 px pitch under the title; the action button under the second row.
    EXPECT_EQ(p.BotoesMesas[0]->geometry(), QRect(0, 30, 48, 48));
    EXPECT_EQ(p.BotoesMesas[6]->geometry(), QRect(336, 30, 48, 48));
    EXPECT_EQ(p.BotoesMesas[7]->geometry(), QRect(0, 86, 48, 48));
    EXPECT_EQ(p.BotoesMesas[11]->Legenda(), QStringLiteral("12"));
    // The action button starts 16 px under the second row (86 + 48 + 16 = 150) and spans 7 × 56 =
    // 392 px. The box height of 200 leaves 8 px under it.
    EXPECT_EQ(p.BotaoAbrirMesa->geometry(), QRect(0, 150, 392, 42));
    EXPECT_EQ(p.EscolhaMesa->height(), 200);
    EXPECT_EQ(p.BotaoAbrirMesa->Legenda(), QStringLiteral("Escolha a mesa"));

    // Before a pick the action does nothing.
    p.AbrirMesaReserva();
    // With no table picked there is no check request at all.
    EXPECT_EQ(De("GET", kContas).size(), 0u);

    // An occupied table: the panel stays, nothing is created.
    Api->Responder("GET", kContas, 200, R"([{"id":"c1"}])");
    // Button index 4 is table 5: the pick is one-based, and the legend and colour follow it.
    p.BotoesMesas[4]->AoClicar(p.BotoesMesas[4]);
    EXPECT_EQ(p.MesaEscolhida, 5);
    EXPECT_EQ(p.BotaoAbrirMesa->Legenda(), QStringLiteral("Abrir a mesa 5"));
    EXPECT_EQ(p.BotoesMesas[4]->Cor(), CorRGB(0x2E9CDB));
    p.BotaoAbrirMesa->AoClicar(p.BotaoAbrirMesa);
    // An occupied table keeps the panel open, shows the seating error in the panel, and posts no
    // bill.
    EXPECT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("A mesa 5 já está ocupada. Escolha outra."));
    EXPECT_EQ(De("POST", kContas).size(), 0u);

    // A free one, but marking the reservation fails: the page says so in red.
    Api->Responder("GET", kContas, 200, "[]");
    Api->Responder("POST", kContas, 201, R"([{"id":"k1"}])");
    Api->Responder("PATCH", kReservas, 500, "{}");
    // Table 6 is free and the bill opens, but the patch fails. The panel still closes because the
    // bill exists, and the status names both facts.
    p.BotoesMesas[5]->AoClicar(p.BotoesMesas[5]);
    p.AbrirMesaReserva();
    EXPECT_FALSE(p.Painel->EstaAberto());
    EXPECT_EQ(
        p.RotuloStatus->text(),
        QStringLiteral("Ana na mesa 6: a conta já está aberta no salão, mas a reserva não foi "
                       "marcada como chegou. O servidor recusou (500)."));
    EXPECT_EQ(p.RotuloStatus->palette().color(QPalette::WindowText), CorRGB(0xE7000B));

    // All well.
    Api->Responder("PATCH", kReservas, 204, "");
    // Showing a reservation hides the chooser again. MarcarMesa takes the table number itself, not
    // a button index.
    p.MostrarReserva(0);
    EXPECT_TRUE(p.EscolhaMesa->isHidden());
    p.EscolherMesa();
    p.MarcarMesa(2);
    p.AbrirMesaReserva();
    EXPECT_EQ(p.RotuloStatus->text(),
              QStringLiteral("Ana na mesa 2. A conta já está aberta no salão."));
    // Two bills in total: one from the failed-patch round, one from this one.
    EXPECT_EQ(De("POST", kContas).size(), 2u);
}

TEST_F(Reservas, NoTablesAndTheNewReservationForm) {
    // An empty config list means no tables, so QtdMesas stays without any.
    Api->Responder("GET", kSalao, 200, "[]");
    Api->Responder("GET", kReservas, 200, kDia);
    TPaginaReservas p;
    Abrir(p, DataHoraTeste(2026, 12, 14));
    p.MostrarReserva(0);
    p.EscolherMesa();
    EXPECT_EQ(De("GET", kSalao).size(), 2u);  // read again at the arrived button
    // With no tables the chooser stays hidden, and the warning sends the user to the site's hall
    // settings.
    EXPECT_TRUE(p.EscolhaMesa->isHidden());
    EXPECT_EQ(p.AvisoLateral->text(),
              QStringLiteral("Nenhuma mesa cadastrada. Configure a quantidade no site, em "
                             "Configurações > Salão."));

    // A new reservation clears the selection and swaps the detail page for the form. The defaults
    // are 2 people, the page's day and 20:00, and any old warning is cleared.
    p.BotaoNova->AoClicar(p.BotaoNova);
    EXPECT_EQ(p.Selecionada, -1);
    EXPECT_FALSE(p.PaginaForm->isHidden());
    EXPECT_TRUE(p.PaginaDetalhe->isHidden());
    EXPECT_EQ(p.CampoPessoas->text(), QStringLiteral("2"));
    EXPECT_EQ(p.CampoDia->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(p.CampoHora->text(), QStringLiteral("20:00"));
    EXPECT_EQ(p.AvisoLateral->text(), QString());

    // Saving runs the same ordered form checks. A failed check shows its message and posts
    // nothing.
    p.SalvarReserva();
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("Diga o nome de quem reservou."));
    p.CampoNome->setText(QStringLiteral(" Rita "));
    p.CampoHora->setText(QStringLiteral("20:"));
    p.SalvarReserva();
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("Hora inválida. Use hh:mm (ex.: 20:30)."));
    EXPECT_EQ(De("POST", kReservas).size(), 0u);

    p.CampoHora->setText(QStringLiteral("8:5"));
    p.CampoDia->setText(QStringLiteral("16/12/2026"));
    p.CampoTelefone->setText(QStringLiteral("(11) 3333-4444"));
    Api->Responder("POST", kReservas, 403, "{}");
    // A refused save keeps the form open with the server message.
    p.SalvarReserva();
    EXPECT_EQ(p.AvisoLateral->text(), QStringLiteral("O servidor recusou (403)."));
    EXPECT_TRUE(p.Painel->EstaAberto());
    Api->Responder("POST", kReservas, 201, "");
    p.SalvarReserva();
    // A saved reservation closes the panel and moves the page to its day, 16/12.
    EXPECT_FALSE(p.Painel->EstaAberto());
    EXPECT_EQ(p.Dia, DataHoraTeste(2026, 12, 16));
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Reserva de Rita salva."));
    // The name is trimmed, the phone reduced to digits, and "8:5" padded to 08:05. The untouched
    // observation goes as null.
    EXPECT_EQ(De("POST", kReservas).back().Corpo,
              R"({"empresa_id":"emp 1","nome":"Rita","telefone":"1133334444","pessoas":2,)"
              R"("quando":"2026-12-16T08:05:00-03:00","observacao":null,"status":"confirmada",)"
              R"("origem":"balcao"})");
}

// ---- demo ---------------------------------------------------------------------------------------

class DemoReservas : public TTesteModoDemo {
protected:
    // The sample shop is reset after the base setup and again after the base teardown. Demo
    // actions write into it, and no test should see another's changes.
    void SetUp() override {
        TTesteModoDemo::SetUp();
        ReiniciarLojaExemplo();
    }
    void TearDown() override {
        TTesteModoDemo::TearDown();
        ReiniciarLojaExemplo();
    }

    // The day's list as the page shows it: name and status text of each row.
    static std::vector<std::string> Linhas(const TPaginaReservas& p) {
        // Reservas is indexed by list row, so this relies on the page keeping Reservas in the same
        // order as its rows. Sub-item 2 is the status text.
        std::vector<std::string> linhas;
        for (int i = 0; i < p.Lista->Items.Count(); ++i)
            linhas.push_back(p.Reservas[static_cast<size_t>(i)].Nome + " " +
                             p.Lista->Items[i]->SubItems.at(2).toStdString());
        return linhas;
    }

    // The sample shop's reservation of that id.
    static TReservaExemplo DaLoja(const std::string& id) {
        // A missing id gives a default-constructed reservation, and with duplicate ids the last
        // one wins.
        TReservaExemplo achada;
        LerLojaExemplo([&](const TLojaExemplo& loja) {
            for (const TReservaExemplo& r : loja.reservas)
                if (r.id == id) achada = r;
        });
        return achada;
    }
};

// A booking whose hour has passed was settled then (the party came and sat, or did not come)
// and reads so at every later hour; the open ones still come first.
TEST_F(DemoReservas, ABookingIsSettledOnceItsHourHasPassed) {
    // Each case fixes the server clock to a minute of the day, then rebuilds the sample shop, so
    // each case starts fresh under that clock.
    GarantirAplicacao();
    const struct {
        int Minuto;
        std::vector<std::string> Linhas;
        const char* Resumo;
    } casos[] = {
        {10 * 60,
         {"Gustavo Henrique Nunes confirmada", "Família Tanaka confirmada",
          "Carlos Eduardo Lima a confirmar"},
         "3 reservas · 11 pessoas esperadas"},
        {19 * 60 + 45,
         {"Carlos Eduardo Lima a confirmar", "Gustavo Henrique Nunes na mesa",
          "Família Tanaka na mesa"},
         "1 reserva em aberto · 3 pessoas esperadas"},
        {22 * 60 + 30,
         {"Gustavo Henrique Nunes na mesa", "Família Tanaka na mesa",
          "Carlos Eduardo Lima não veio"},
         "Nenhuma reserva em aberto neste dia."},
        {23 * 60 + 59,
         {"Gustavo Henrique Nunes na mesa", "Família Tanaka na mesa",
          "Carlos Eduardo Lima não veio"},
         "Nenhuma reserva em aberto neste dia."},
    };
    // At 10:00 all three bookings are open, 11 people in all. By 19:45 two have passed and sit at
    // tables, leaving Carlos's 3. From 22:30 Carlos reads "não veio", and at 23:59 nothing is
    // open.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Minuto);
        FixarHoraServidor(c.Minuto);
        ReiniciarLojaExemplo();
        // No day is set, so the page shows the server's today.
        TPaginaReservas p;
        p.resize(1280, 800);
        p.show();
        p.Ativar();
        EXPECT_EQ(Linhas(p), c.Linhas);
        EXPECT_EQ(p.RotuloResumo->text(), QString::fromUtf8(c.Resumo));
    }
}

TEST_F(DemoReservas, TheDemoDayIsTheSampleShopsAndItsChangesStay) {
    GarantirAplicacao();
    // Mid-morning, before the day's bookings: every one of them is still open.
    FixarHoraServidor(10 * 60);
    ReiniciarLojaExemplo();
    // The expected figures come from the shop itself: every booking dated today, and those still
    // pendente or confirmada with their people.
    const TDateTime hoje = ObterHojeServidor();
    int doDia = 0, abertas = 0, pessoas = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TReservaExemplo& r : loja.reservas)
            if (SoData(r.quando) == hoje) {
                ++doDia;
                if (r.situacao == "pendente" || r.situacao == "confirmada") {
                    ++abertas;
                    pessoas += r.pessoas;
                }
            }
    });
    // At least two must be open: one is seated below and another is cancelled later.
    ASSERT_GE(abertas, 2);
    TPaginaReservas p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    // In demo mode the 12 tables are there without any request.
    EXPECT_EQ(p.QtdMesas, 12);
    ASSERT_EQ(p.Lista->Items.Count(), doDia);
    // The plural " reservas" is safe because at least two are open. "em aberto" appears only if
    // some of today's bookings are closed.
    EXPECT_EQ(p.RotuloResumo->text(),
              QString::number(abertas) + QStringLiteral(" reservas") +
                  (abertas < doDia ? QStringLiteral(" em aberto") : QString()) +
                  QStringLiteral(" · ") + QString::number(pessoas) +
                  QStringLiteral(" pessoas esperadas"));
    // The open ones come first: seat the first party at table 12.
    const std::string sentada = p.Reservas[0].Id;
    // The first row is open, since open ones sort first.
    const std::string nome = p.Reservas[0].Nome;
    p.MostrarReserva(0);
    p.EscolherMesa();
    ASSERT_EQ(p.BotoesMesas.size(), 12u);
    // The pick goes straight to table 12, the last one.
    p.MarcarMesa(12);
    p.AbrirMesaReserva();
    EXPECT_EQ(p.RotuloStatus->text(),
              QString::fromStdString(nome) + QStringLiteral(" na mesa 12. A conta já está "
                                                            "aberta no salão."));
    // The shop records the seated booking as concluida with table "12", while the page shows it as
    // "na mesa".
    EXPECT_EQ(DaLoja(sentada).situacao, "concluida");
    EXPECT_EQ(DaLoja(sentada).mesa, "12");
    // The page read the day again: the party reads "na mesa" now.
    for (int i = 0; i < p.Lista->Items.Count(); ++i)
        if (p.Reservas[static_cast<size_t>(i)].Id == sentada) {
            EXPECT_EQ(p.Lista->Items[i]->SubItems.at(2), QStringLiteral("na mesa"));
        }

    // Only the name is filled in: the form defaults put the booking on the page's day at 20:00, so
    // it joins today's list.
    p.NovaReserva();
    p.CampoNome->setText(QStringLiteral("Rita"));
    p.SalvarReserva();
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("Reserva de Rita salva."));
    EXPECT_EQ(p.Lista->Items.Count(), doDia + 1);

    // Cancelling the other open party changes the shop too.
    ASSERT_TRUE(ReservaEmAberto(p.Reservas[0]));
    // The guard above ensures index 0 is still open after the seating and the new booking.
    // Cancelling it must reach the shop as well as the page.
    const std::string cancelada = p.Reservas[0].Id;
    p.MostrarReserva(0);
    p.MudarSituacaoReserva("cancelada");
    EXPECT_FALSE(p.Painel->EstaAberto());
    EXPECT_EQ(DaLoja(cancelada).situacao, "cancelada");
}

}  // namespace teste_ureservaspg
