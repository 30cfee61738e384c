// Day counts, civil dates, local time and UTC (the test programs run in America/Sao_Paulo,
// UTC-3 without summer time since 2019; it had summer time before).
#include "core/udatahora.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include <QDateTime>

#include <cmath>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_udatahora {

using namespace ov;

TDateTime Dh(int a, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    TDateTime r = -99999;
    EXPECT_TRUE(CodificarDataHora(a, m, d, h, n, s, ms, r));
    return r;
}

TEST(DataHora, DayCountsFollowTheSystemsEpoch) {
    const struct {
        int A, M, D, H, N;
        double Esperado;
    } casos[] = {
        {1899, 12, 30, 0, 0, 0},     {1899, 12, 31, 0, 0, 1},       {1900, 1, 1, 12, 0, 2.5},
        {1970, 1, 1, 0, 0, 25569},   {2000, 2, 29, 6, 0, 36585.25}, {2026, 12, 14, 18, 0, 46370.75},
        {1899, 12, 29, 6, 0, -1.25},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(Dh(c.A, c.M, c.D, c.H, c.N), c.Esperado) << c.A << "-" << c.M;
        const TDataHoraCivil v = DecodificarDataHora(c.Esperado);
        EXPECT_EQ(v.Ano, c.A);
        EXPECT_EQ(v.Mes, c.M);
        EXPECT_EQ(v.Dia, c.D);
        EXPECT_EQ(v.Hora, c.H);
    }
    const TDataHoraCivil v = DecodificarDataHora(Dh(2026, 3, 1, 23, 59, 59, 999));
    EXPECT_EQ(v.Segundo, 59);
    EXPECT_EQ(v.Milissegundo, 999);
    EXPECT_EQ(SoData(46370.75), 46370);
}

TEST(DataHora, ImpossibleCombinationsAreRefused) {
    TDateTime r = 0;
    EXPECT_FALSE(CodificarDataHora(2026, 2, 29, 0, 0, 0, 0, r));
    EXPECT_TRUE(CodificarDataHora(2028, 2, 29, 0, 0, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(2026, 2, 31, 0, 0, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(2026, 13, 1, 0, 0, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(2026, 1, 1, 24, 0, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(2026, 1, 1, 0, 60, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(2026, 1, 1, 0, 0, 60, 0, r));
    EXPECT_FALSE(CodificarDataHora(0, 1, 1, 0, 0, 0, 0, r));
    EXPECT_FALSE(CodificarDataHora(1900, 2, 29, 0, 0, 0, 0, r));
    EXPECT_TRUE(CodificarDataHora(2000, 2, 29, 0, 0, 0, 0, r));
}

TEST(DataHora, DaysInEveryMonth) {
    const int comuns[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int mes = 1; mes <= 12; ++mes) {
        EXPECT_EQ(DiasNoMes(2026, mes), comuns[mes - 1]) << mes;
        EXPECT_EQ(DiasNoMes(2028, mes), mes == 2 ? 29 : comuns[mes - 1]) << mes;
        TDateTime r = 0;
        EXPECT_TRUE(CodificarData(2026, mes, comuns[mes - 1], r)) << mes;
        EXPECT_FALSE(CodificarData(2026, mes, comuns[mes - 1] + 1, r)) << mes;
    }
    EXPECT_EQ(DiasNoMes(1900, 2), 28);
    EXPECT_EQ(DiasNoMes(2000, 2), 29);
    EXPECT_EQ(DiasNoMes(2026, 0), 0);
    EXPECT_EQ(DiasNoMes(2026, 13), 0);
}

TEST(DataHora, FormattingWithPatternLetters) {
    const TDateTime t = Dh(2026, 11, 9, 7, 5, 3, 42);
    EXPECT_EQ(FormatarDataHora(t, "dd/mm/yyyy hh:nn"), "09/11/2026 07:05");
    EXPECT_EQ(FormatarDataHora(t, "d/m/yy h:n:s.zzz"), "9/11/26 7:5:3.042");
    EXPECT_EQ(FormatarDataHora(t, "yyyy-mm-dd\"T\"hh:nn:ss"), "2026-11-09T07:05:03");
    EXPECT_EQ(FormatarDataHora(t, "'às' hh'h'"), "às 07h");
}

TEST(DataHora, ValuesOutsideTheYears1To9999AreNoDate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf, 1e19, -1e19, 2958466.0, -693594.0, 9.3e18}) {
        EXPECT_FALSE(DataHoraValida(v)) << v;
        EXPECT_EQ(FormatarDataHora(v, "dd/mm/yyyy hh:nn"), "") << v;
        const TDataHoraCivil c = DecodificarDataHora(v);
        EXPECT_EQ(c.Ano + c.Mes + c.Dia + c.Hora, 0) << v;
        EXPECT_FALSE(ParaQDate(v).isValid()) << v;
        const double utc = LocalParaUtc(v), local = UtcParaLocal(v);
        EXPECT_TRUE(utc == v || (std::isnan(v) && std::isnan(utc))) << v;
        EXPECT_TRUE(local == v || (std::isnan(v) && std::isnan(local))) << v;
    }
    EXPECT_EQ(FormatarDataHora(-693593.5, "dd/mm/yyyy hh:nn"), "01/01/0001 12:00");
    EXPECT_EQ(FormatarDataHora(2958465.75, "dd/mm/yyyy hh:nn"), "31/12/9999 18:00");
}

TEST(DataHora, BackendTimestampsTurnIntoLocalTimeAndBack) {
    // 13:12:33 UTC is 10:12:33 in São Paulo; fractions and zones are ignored.
    const TDateTime esperado = Dh(2026, 11, 9, 10, 12, 33);
    for (const char* texto :
         {"2026-11-09T13:12:33", "2026-11-09T13:12:33.123456+00:00", "2026-11-09 13:12:33Z"})
        EXPECT_DOUBLE_EQ(LerDataHoraUtc(texto), esperado) << texto;
    for (const char* ruim : {"", "2026-11-09T13:12:3", "0000-11-09T13:12:33", "2026-00-09T13:12:33",
                             "2026-11-00T13:12:33", "2026-13-09T13:12:33", "2026-11-09T25:12:33",
                             "2026-02-31T10:00:00", "xxxx-11-09T13:12:33"})
        EXPECT_EQ(LerDataHoraUtc(ruim), 0) << ruim;
    // A part that is not a number counts as 0.
    EXPECT_DOUBLE_EQ(LerDataHoraUtc("2026-11-09Txx:12:33"), Dh(2026, 11, 8, 21, 12, 33));

    EXPECT_EQ(FormatarDataHoraUtc(Dh(2026, 11, 9, 22, 0, 0)), "2026-11-10T01:00:00Z");
    EXPECT_EQ(FormatarDataHoraUtc(Dh(2026, 11, 9)), "2026-11-09T03:00:00Z");
    // A date of the old summer time is converted with the offset of that date (UTC-2).
    EXPECT_EQ(FormatarDataHoraUtc(Dh(2018, 1, 10, 12, 0, 0)), "2018-01-10T14:00:00Z");
    EXPECT_DOUBLE_EQ(LerDataHoraUtc("2018-01-10T14:00:00"), Dh(2018, 1, 10, 12, 0, 0));
}

TEST(DataHora, ClocksAndQtAgree) {
    const TDateTime local = AgoraLocal();
    const TDateTime utc = AgoraUtc();
    // São Paulo is three hours behind UTC.
    EXPECT_NEAR((utc - local) * 24, 3, 0.01);
    EXPECT_NEAR(LocalParaUtc(local), utc, 1.0 / 86400);
    EXPECT_NEAR(UtcParaLocal(utc), local, 1.0 / 86400);

    const TDateTime t = Dh(2026, 11, 9, 10, 12, 33, 250);
    const QDateTime q = ParaQDateTime(t);
    EXPECT_EQ(q.toString(Qt::ISODateWithMs), "2026-11-09T10:12:33.250");
    EXPECT_EQ(q.toUTC().toString(Qt::ISODate), "2026-11-09T13:12:33Z");
    EXPECT_DOUBLE_EQ(DeQDateTime(q), t);
    EXPECT_DOUBLE_EQ(DeQDateTime(q.toUTC()), t);
    EXPECT_EQ(DeQDateTime(QDateTime()), 0);
    EXPECT_EQ(ParaQDate(t), QDate(2026, 11, 9));
    EXPECT_DOUBLE_EQ(DeQDate(QDate(2026, 11, 9)), std::trunc(t));
}

// The computer's zone set to another one for the life of the guard (the C library reads TZ).
class TZonaTemporaria {
public:
    explicit TZonaTemporaria(const char* zona) {
        const char* antes = std::getenv("TZ");
        FTinha = antes != nullptr;
        if (FTinha) FAntes = antes;
        ::setenv("TZ", zona, 1);
        ::tzset();
    }
    ~TZonaTemporaria() {
        if (FTinha)
            ::setenv("TZ", FAntes.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TZonaTemporaria(const TZonaTemporaria&) = delete;
    TZonaTemporaria& operator=(const TZonaTemporaria&) = delete;

private:
    bool FTinha = false;
    std::string FAntes;
};

// A converter of many values asks for the offset once per day; value by value it must give
// what the C library gives, also on the days the offset changes: São Paulo's last summer
// times, Europe's and North America's changes, Lord Howe's half-hour shift, and zones without
// any change.
TEST(DataHora, AConverterOfManyValuesAgreesWithTheCLibraryAcrossSummerTimeChanges) {
    struct TCaso {
        const char* Zona;
        int Ano, Mes, Dia;  // a day with a change (or none, in a zone without)
        bool Muda;
    };
    const TCaso casos[] = {
        {"America/Sao_Paulo", 2017, 10, 15, true}, {"America/Sao_Paulo", 2018, 2, 18, true},
        {"America/Sao_Paulo", 2018, 11, 4, true},  {"America/Sao_Paulo", 2019, 2, 17, true},
        {"Europe/Berlin", 2024, 3, 31, true},      {"Europe/Berlin", 2024, 10, 27, true},
        {"America/New_York", 2024, 3, 10, true},   {"America/New_York", 2024, 11, 3, true},
        {"Australia/Lord_Howe", 2024, 4, 7, true}, {"Australia/Lord_Howe", 2024, 10, 6, true},
        {"Asia/Kolkata", 2024, 6, 1, false},       {"UTC", 2024, 1, 1, false},
    };
    constexpr double kPasso = (7 * 60 + 13.25) / 86400.0;  // milliseconds vary too
    for (const TCaso& c : casos) {
        const TZonaTemporaria zona(c.Zona);
        TConversorUtcLocal conversor;
        const TDateTime inicio = Dh(c.Ano, c.Mes, c.Dia) - 2, fim = inicio + 4;
        int diferentes = 0;
        for (TDateTime utc = inicio; utc < fim; utc += kPasso) {
            const TDateTime esperado = UtcParaLocal(utc);
            const TDateTime obtido = conversor.ParaLocal(utc);
            if (obtido != esperado) ++diferentes;
            EXPECT_EQ(obtido, esperado)
                << c.Zona << " " << FormatarDataHora(utc, "yyyy-mm-dd hh:nn:ss.zzz");
            const std::string texto = FormatarDataHora(utc, "yyyy-mm-dd\"T\"hh:nn:ss");
            EXPECT_EQ(LerDataHoraUtc(texto, conversor), LerDataHoraUtc(texto))
                << c.Zona << " " << texto;
            if (diferentes > 3) break;
        }
        // The window really holds a change where one is expected.
        const double antes = UtcParaLocal(inicio) - inicio, depois = UtcParaLocal(fim) - fim;
        EXPECT_EQ(std::fabs(antes - depois) > 1e-6, c.Muda) << c.Zona;
    }
    // One converter over decades, days out of order included.
    const TZonaTemporaria zona("America/Sao_Paulo");
    TConversorUtcLocal conversor;
    for (TDateTime utc = Dh(1950, 1, 1, 1, 2, 3, 4); utc < Dh(2040, 1, 1); utc += 97.1234567) {
        EXPECT_EQ(conversor.ParaLocal(utc), UtcParaLocal(utc))
            << FormatarDataHora(utc, "yyyy-mm-dd hh:nn");
        EXPECT_EQ(conversor.ParaLocal(utc - 3650), UtcParaLocal(utc - 3650));
    }
    // Values that are no date pass through as UtcParaLocal lets them.
    for (const TDateTime ruim : {std::numeric_limits<double>::quiet_NaN(), 1e19, -1e9}) {
        const TDateTime r = conversor.ParaLocal(ruim);
        EXPECT_TRUE(r == ruim || (std::isnan(r) && std::isnan(ruim)));
    }
}

}  // namespace teste_udatahora
