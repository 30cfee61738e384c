// The server clock: the offset learnt from Date headers, and "now" and "today" by it.
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <cmath>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uapi_relogio {

using namespace ov;
using namespace ov::teste;

// An HTTP date ("Mon, 14 Dec 2026 12:00:00 GMT") of a UTC day count.
std::string DataHttp(TDateTime utc) {
    static const char* kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const TDataHoraCivil c = DecodificarDataHora(utc);
    return "Mon, " + FormatarDataHora(utc, "dd") + " " + kMeses[c.Mes - 1] + " " +
           FormatarDataHora(utc, "yyyy hh:nn:ss") + " GMT";
}

TDateTime Utc(int a, int m, int d, int h, int n, int s) {
    TDateTime r = 0;
    CodificarDataHora(a, m, d, h, n, s, 0, r);
    return r;
}

constexpr double kSegundo = 1.0 / 86400;
constexpr double kIntocado = 0.5;  // an offset no header below produces

TEST(RelogioServidor, OnlyDifferencesAbove120SecondsCount) {
    const TDateTime agora = Utc(2026, 12, 14, 12, 0, 0);
    const struct {
        int Segundos;
        double Esperado;
    } casos[] = {{0, 0},
                 {119, 0},
                 {120, 0},
                 {-120, 0},
                 {121, 121 * kSegundo},
                 {-121, -121 * kSegundo},
                 {3600, 3600 * kSegundo}};
    for (const auto& c : casos) {
        DiferencaRelogioServidor = kIntocado;
        AcertarRelogioServidor(DataHttp(agora + c.Segundos * kSegundo), agora);
        EXPECT_NEAR(DiferencaRelogioServidor.load(), c.Esperado, 1e-9) << c.Segundos;
    }
    DiferencaRelogioServidor = 0.0;
}

TEST(RelogioServidor, BrokenOrOldHeadersLeaveTheOffsetAlone) {
    const TDateTime agora = Utc(2026, 12, 14, 12, 0, 0);
    const char* casos[] = {
        "",
        "   ",
        "Mon, 14 Dec 2023 13:00:00 GMT",   // before 2024: taken as a broken header
        "Mon, 14 nov 2026 13:00:00 GMT",   // month names are case-sensitive
        "Mon,  14 Dec 2026 13:00:00 GMT",  // two blanks: the day is an empty part
        "Mon, 31 Feb 2026 13:00:00 GMT",   // no such date
        "Mon, 14 Dec 2026 25:00:00 GMT",   // no such time
        "Mon, 14 Dec 2026 13:60:00 GMT",
        "Mon, 14 Dec 2026",  // fewer than five parts
        "Mon, xx Dec 2026 13:00:00 GMT",
        "Mon, 14 Dec 2026 1:00:00 GMT",
        "Mon, 00 Dec 2026 13:00:00 GMT",
        "Mon, 14 Xyz 2026 13:00:00 GMT",
    };
    for (const char* c : casos) {
        DiferencaRelogioServidor = kIntocado;
        AcertarRelogioServidor(c, agora);
        EXPECT_EQ(DiferencaRelogioServidor.load(), kIntocado) << c;
    }
    // Surrounding blanks are trimmed; the zone part is optional.
    AcertarRelogioServidor("  Mon, 14 Dec 2026 13:00:00  ", agora);
    EXPECT_NEAR(DiferencaRelogioServidor.load(), 1.0 / 24, 1e-9);
    AcertarRelogioServidor("Mon, 14 Dec 2026 11:00:00", agora);
    EXPECT_NEAR(DiferencaRelogioServidor.load(), -1.0 / 24, 1e-9);
    DiferencaRelogioServidor = 0.0;
}

TEST(RelogioServidor, NowAndTodayComeFromTheCorrectedClock) {
    DiferencaRelogioServidor = 1.0 / 24;
    EXPECT_NEAR(ObterAgoraServidor(), AgoraLocal() + 1.0 / 24, 2 * kSegundo);
    EXPECT_NEAR(ObterAgoraServidorUtc(), AgoraUtc() + 1.0 / 24, 2 * kSegundo);

    // A server a few minutes behind, seen just after local midnight, is still on the day
    // before: the offset takes the server to one minute before midnight.
    const TDateTime local = AgoraLocal();
    DiferencaRelogioServidor = -(local - std::floor(local)) - 60 * kSegundo;
    EXPECT_EQ(ObterHojeServidor(), std::floor(local) - 1);
    DiferencaRelogioServidor = 0.0;
    EXPECT_EQ(ObterHojeServidor(), std::floor(AgoraLocal()));
}

using RelogioPelaRede = TTesteBackend;

TEST_F(RelogioPelaRede, AnswersCorrectTheOffsetAndFailuresDoNot) {
    TRespostaSimulada r;
    r.Corpo = "[]";
    // One hour ahead, this year.
    r.Cabecalhos = {{"Date", DataHttp(AgoraUtc() + 1.0 / 24)}};
    Api->Responder("GET", "/rest/v1/hora", r);
    ASSERT_TRUE(Api_("GET", "/rest/v1/hora").Respondeu);
    EXPECT_NEAR(DiferencaRelogioServidor.load(), 1.0 / 24, 2 * kSegundo);
    EXPECT_NEAR(ObterAgoraServidor(), AgoraLocal() + 1.0 / 24, 2 * kSegundo);

    // A 2023 date leaves it as it is, also from the site.
    r.Cabecalhos = {{"Date", "Mon, 02 Jan 2023 10:00:00 GMT"}};
    Site->Responder("GET", "/api/pdv/hora", r);
    ASSERT_TRUE(Site_("GET", "/api/pdv/hora").Respondeu);
    EXPECT_NEAR(DiferencaRelogioServidor.load(), 1.0 / 24, 2 * kSegundo);

    // An answer with a status outside the table is a failure: no correction.
    r.Status = 502;
    r.Cabecalhos = {{"Date", DataHttp(AgoraUtc() - 1.0 / 24)}};
    Api->Responder("GET", "/rest/v1/hora", r);
    EXPECT_FALSE(Api_("GET", "/rest/v1/hora").Respondeu);
    EXPECT_NEAR(DiferencaRelogioServidor.load(), 1.0 / 24, 2 * kSegundo);

    // 121 s or more ahead counts; a header one second behind the local clock resets to 0.
    r.Status = 200;
    r.Cabecalhos = {{"Date", DataHttp(std::floor(AgoraUtc() * 86400) / 86400 + 122 * kSegundo)}};
    Api->Responder("GET", "/rest/v1/hora", r);
    ASSERT_TRUE(Api_("GET", "/rest/v1/hora").Respondeu);
    EXPECT_GT(DiferencaRelogioServidor.load() * 86400, 120.0);
    EXPECT_LT(DiferencaRelogioServidor.load() * 86400, 123.0);
    r.Cabecalhos = {{"Date", DataHttp(AgoraUtc() - kSegundo)}};
    Api->Responder("GET", "/rest/v1/hora", r);
    ASSERT_TRUE(Api_("GET", "/rest/v1/hora").Respondeu);
    EXPECT_EQ(DiferencaRelogioServidor.load(), 0.0);
}

}  // namespace teste_uapi_relogio
