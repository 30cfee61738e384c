/*
 * Converts between civil dates and TDateTime, a double that counts days from 1899-12-30 and
 * carries the time of day as a fraction after the sign, so noon of that day is 0.5 and noon of the
 * day before is -1.5. Civil days come from proleptic Gregorian arithmetic against the epoch. Local
 * and UTC time go through the C library (localtime_r, mktime, gmtime_r) as whole seconds, with the
 * milliseconds carried aside. TConversorUtcLocal caches one day's offset for bulk conversions,
 * FormatarDataHora renders a letter pattern, and LerDataHoraUtc turns backend timestamps into
 * local values.
 */
#include "core/udatahora.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ov {

namespace {

constexpr int64_t kMsPorDia = 86400000;
constexpr int64_t kDia1899 = -25569;  // 1899-12-30 counted from 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DiasDesde1970(int64_t a, int64_t m, int64_t d) {
    // Counting the year from March puts the leap day at the end of the year; era is a floor
    // division into 400-year cycles of 146097 days. The epoch gives 0.
    a -= m <= 2;
    const int64_t era = (a >= 0 ? a : a - 399) / 400;
    const int64_t aDaEra = a - era * 400;
    const int64_t diaDoAno = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t diaDaEra = aDaEra * 365 + aDaEra / 4 - aDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 719468;
}

void CivilDeDias(int64_t z, int& ano, int& mes, int& dia) {
    // Inverse of DiasDesde1970: it shifts to the same March-based era count, finds the year of the
    // era, then the month from the day of the year, and moves January and February into the next
    // civil year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t diaDaEra = z - era * 146097;
    const int64_t aDaEra =
        (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
    const int64_t diaDoAno = diaDaEra - (365 * aDaEra + aDaEra / 4 - aDaEra / 100);
    const int64_t mp = (5 * diaDoAno + 2) / 153;
    dia = static_cast<int>(diaDoAno - (153 * mp + 2) / 5 + 1);
    mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    ano = static_cast<int>(aDaEra + era * 400 + (mes <= 2));
}

TDateTime DeCivil(const TDataHoraCivil& c) {
    TDateTime r = 0;
    CodificarDataHora(c.Ano, c.Mes, c.Dia, c.Hora, c.Minuto, c.Segundo, c.Milissegundo, r);
    return r;
}

TDataHoraCivil DeTm(const std::tm& t, int ms) {
    // A leap second (tm_sec 60) has no place in a day count.
    return {t.tm_year + 1900,
            t.tm_mon + 1,
            t.tm_mday,
            t.tm_hour,
            t.tm_min,
            t.tm_sec > 59 ? 59 : t.tm_sec,
            ms};
}

// Whole seconds since the epoch of a civil time taken as UTC.
int64_t SegundosUtc(const TDataHoraCivil& c) {
    return DiasDesde1970(c.Ano, c.Mes, c.Dia) * 86400 + c.Hora * 3600 + c.Minuto * 60 + c.Segundo;
}

int LerInteiroOuZero(std::string_view parte) {
    // Empty text or any non-digit gives 0, so "2a" reads as 0, and the callers treat a 0 year,
    // month or day as no date.
    if (parte.empty()) return 0;
    int valor = 0;
    for (char c : parte) {
        if (c < '0' || c > '9') return 0;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// a / b rounded down (b > 0).
int64_t DividirPiso(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // Example: -1 / 86400 is 0 with remainder -1, so the result drops to -1, the day before the
    // epoch.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The local time of a second count since the epoch, as whole seconds counted the same way, as
// the C library gives it; false when it cannot.
bool SegundosLocaisDoC(int64_t segundosUtc, int64_t& locais) {
    std::time_t segundos = static_cast<std::time_t>(segundosUtc);
    std::tm t{};
    if (!::localtime_r(&segundos, &t)) return false;
    // The broken-down local time is read back as if it were UTC, so locais minus segundosUtc is
    // the offset: three hours west of UTC, 0 gives -10800.
    locais = SegundosUtc(DeTm(t, 0));
    return true;
}

void Acrescentar(std::string& saida, int valor, int largura) {
    char buf[16];
    // largura is a minimum width: 5 at width 2 gives "05", while 123 at width 1 stays "123".
    std::snprintf(buf, sizeof buf, "%0*d", largura, valor);
    saida += buf;
}

}  // namespace

int DiasNoMes(int ano, int mes) {
    static const int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12) return 0;
    // Gregorian rule: 1900 has a 28-day February and 2000 a 29-day one.
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    return mes == 2 && bissexto ? 29 : kDias[mes - 1];
}

bool DataValida(int ano, int mes, int dia) {
    return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 &&
           dia <= DiasNoMes(ano, mes);
}

bool CodificarData(int ano, int mes, int dia, TDateTime& resultado) {
    if (!DataValida(ano, mes, dia)) return false;
    // The day count is moved to the 1899 origin, so the epoch gives 25569.
    resultado = static_cast<double>(DiasDesde1970(ano, mes, dia) - kDia1899);
    return true;
}

bool CodificarDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo,
                       int milissegundo, TDateTime& resultado) {
    TDateTime data = 0;
    if (!CodificarData(ano, mes, dia, data)) return false;
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 ||
        milissegundo < 0 || milissegundo > 999)
        return false;
    // The time of day becomes a fraction of the day, counted in milliseconds: 12:00 is 0.5 and
    // 06:00 is 0.25. On a negative day the fraction is subtracted, so it grows away from zero.
    const double hora24 =
        static_cast<double>(((hora * 60 + minuto) * 60 + segundo) * 1000 + milissegundo) /
        static_cast<double>(kMsPorDia);
    resultado = data < 0 ? data - hora24 : data + hora24;
    return true;
}

bool DataHoraValida(TDateTime valor) {
    // 0001-01-01 00:00 up to the end of 9999-12-31 (negative counts carry the time of day as
    // a fraction after the minus, so the first day reaches down to -693593.999...).
    return std::isfinite(valor) && valor > -693594.0 && valor < 2958466.0;
}

TDataHoraCivil DecodificarDataHora(TDateTime valor) {
    TDataHoraCivil c;
    if (!DataHoraValida(valor)) return c;
    // trunc keeps the day, and fabs reads the fraction the same way for negative counts: -1.5
    // gives day -1 at 12:00.
    int64_t dias = static_cast<int64_t>(std::trunc(valor));
    int64_t ms = static_cast<int64_t>(std::llround(std::fabs(valor - static_cast<double>(dias)) *
                                                   static_cast<double>(kMsPorDia)));
    if (ms >= kMsPorDia) {
        // 23:59:59.9996 rounds into the next day.
        ms -= kMsPorDia;
        dias += valor < 0 ? -1 : 1;
    }
    CivilDeDias(dias + kDia1899, c.Ano, c.Mes, c.Dia);
    c.Hora = static_cast<int>(ms / 3600000);
    c.Minuto = static_cast<int>(ms / 60000 % 60);
    c.Segundo = static_cast<int>(ms / 1000 % 60);
    c.Milissegundo = static_cast<int>(ms % 1000);
    return c;
}

TDateTime SoData(TDateTime valor) {
    // Truncation toward zero drops the time on both sides of the origin: -1.5 becomes -1, that
    // day's midnight, and 2.75 becomes 2.
    return std::trunc(valor);
}

TDateTime AgoraLocal() {
    const auto agora = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch());
    // Whole seconds go through localtime_r, and the milliseconds are added back afterwards.
    std::time_t segundos = static_cast<std::time_t>(ms.count() / 1000);
    std::tm t{};
    ::localtime_r(&segundos, &t);
    return DeCivil(DeTm(t, static_cast<int>(ms.count() % 1000)));
}

std::int64_t TiquesMs() {
    // This is the steady clock, which never jumps when the wall clock changes; it is for measuring
    // intervals, not for dates.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TDateTime AgoraUtc() {
    const auto agora = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch());
    // There is no time zone step: milliseconds since the epoch are divided by a day and moved to
    // the 1899 origin, so the epoch gives 25569.0.
    return static_cast<double>(ms.count()) / static_cast<double>(kMsPorDia) - kDia1899;
}

TDateTime UtcParaLocal(TDateTime utc) {
    // An invalid value, or a time the C library cannot convert, comes back unchanged.
    if (!DataHoraValida(utc)) return utc;
    const TDataHoraCivil c = DecodificarDataHora(utc);
    std::time_t segundos = static_cast<std::time_t>(SegundosUtc(c));
    std::tm t{};
    if (!::localtime_r(&segundos, &t)) return utc;
    return DeCivil(DeTm(t, c.Milissegundo));
}

bool TConversorUtcLocal::SegundosLocais(long long segundosUtc, long long& locais) {
    const int64_t dia = DividirPiso(segundosUtc, 86400);
    if (!FTemDia || FDia != dia) {
        FTemDia = true;
        FDia = dia;
        // The offset at the day's first and last second: when they agree, no change of
        // offset happens in between (two changes within one day that cancel out exist
        // nowhere).
        int64_t inicio = 0, fim = 0;
        const int64_t primeiro = dia * 86400, ultimo = primeiro + 86399;
        FDiaFixo = SegundosLocaisDoC(primeiro, inicio) && SegundosLocaisDoC(ultimo, fim) &&
                   inicio - primeiro == fim - ultimo;
        FDeslocamento = inicio - primeiro;
    }
    // On a day with one offset, every second just adds FDeslocamento: three hours west of UTC,
    // each second of the day gets -10800 without a library call. On a day where the offset
    // changes, or where either end cannot be converted, the C library is asked for each second.
    if (FDiaFixo) {
        locais = segundosUtc + FDeslocamento;
        return true;
    }
    int64_t r = 0;
    if (!SegundosLocaisDoC(segundosUtc, r)) return false;
    locais = r;
    return true;
}

namespace {

// The day count of a local time given as whole seconds since the epoch, plus milliseconds.
TDateTime DataHoraDeSegundos(int64_t segundos, int milissegundo) {
    // The days of years 1 to 9999 counted from 1970-01-01.
    static const int64_t kPrimeiroDia = DiasDesde1970(1, 1, 1);
    static const int64_t kUltimoDia = DiasDesde1970(9999, 12, 31);
    const int64_t dias = DividirPiso(segundos, 86400);
    if (dias < kPrimeiroDia || dias > kUltimoDia) return 0;  // as CodificarDataHora refuses
    // What CodificarDataHora gives for that day and time of day, without the civil date.
    const double data = static_cast<double>(dias - kDia1899);
    // The seconds within the day are taken from the floored day, so they fall in 0..86399 even for
    // times before the epoch.
    const double hora24 = static_cast<double>((segundos - dias * 86400) * 1000 + milissegundo) /
                          static_cast<double>(kMsPorDia);
    return data < 0 ? data - hora24 : data + hora24;
}

}  // namespace

TDateTime TConversorUtcLocal::ParaLocal(int ano, int mes, int dia, int hora, int minuto,
                                        int segundo, int milissegundo) {
    long long local = 0;
    if (SegundosLocais(SegundosUtc({ano, mes, dia, hora, minuto, segundo, milissegundo}), local))
        return DataHoraDeSegundos(local, milissegundo);
    // When the C library cannot convert, the time is encoded as given, without conversion; an
    // invalid time leaves 0.
    TDateTime r = 0;
    CodificarDataHora(ano, mes, dia, hora, minuto, segundo, milissegundo, r);
    return r;
}

TDateTime TConversorUtcLocal::ParaLocal(TDateTime utc) {
    if (!DataHoraValida(utc)) return utc;
    // Same as UtcParaLocal, but through the cached day offset, so bulk conversions skip most
    // library calls.
    const TDataHoraCivil c = DecodificarDataHora(utc);
    long long local = 0;
    if (!SegundosLocais(SegundosUtc(c), local)) return utc;
    return DataHoraDeSegundos(local, c.Milissegundo);
}

TDateTime LocalParaUtc(TDateTime local) {
    if (!DataHoraValida(local)) return local;
    const TDataHoraCivil c = DecodificarDataHora(local);
    std::tm t{};
    t.tm_year = c.Ano - 1900;
    t.tm_mon = c.Mes - 1;
    t.tm_mday = c.Dia;
    t.tm_hour = c.Hora;
    t.tm_min = c.Minuto;
    t.tm_sec = c.Segundo;
    // tm_isdst set to -1 lets mktime decide whether daylight saving applies to that local time.
    t.tm_isdst = -1;
    t.tm_wday = -1;  // mktime fills it in only when it succeeds
    const std::time_t segundos = ::mktime(&t);
    // mktime returns -1 both on failure and for one second before the epoch, so the untouched
    // tm_wday sentinel is what tells a failure apart; on failure the value comes back unchanged.
    if (t.tm_wday < 0) return local;
    std::tm u{};
    ::gmtime_r(&segundos, &u);
    return DeCivil(DeTm(u, c.Milissegundo));
}

QDateTime ParaQDateTime(TDateTime local) {
    const TDataHoraCivil c = DecodificarDataHora(local);
    return QDateTime(QDate(c.Ano, c.Mes, c.Dia), QTime(c.Hora, c.Minuto, c.Segundo, c.Milissegundo),
                     Qt::LocalTime);
}

TDateTime DeQDateTime(const QDateTime& valor) {
    if (!valor.isValid()) return 0;
    // Any time spec is first brought to local time, so a UTC QDateTime gives the local day count;
    // an invalid one gives 0.
    const QDateTime local = valor.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return DeCivil({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

QDate ParaQDate(TDateTime local) {
    const TDataHoraCivil c = DecodificarDataHora(local);
    return QDate(c.Ano, c.Mes, c.Dia);
}

TDateTime DeQDate(const QDate& valor) {
    TDateTime r = 0;
    if (valor.isValid()) CodificarData(valor.year(), valor.month(), valor.day(), r);
    return r;
}

std::string FormatarDataHora(TDateTime valor, std::string_view padrao) {
    if (!DataHoraValida(valor)) return {};
    const TDataHoraCivil c = DecodificarDataHora(valor);
    std::string saida;
    size_t i = 0;
    // Counts how many times the letter repeats from position i in either case, so 'Y' and 'y'
    // count as the same letter.
    auto repeticoes = [&](char letra) {
        size_t n = 0;
        while (i + n < padrao.size() && (padrao[i + n] | 0x20) == letra)
            ++n;
        return n;
    };
    while (i < padrao.size()) {
        const char ch = padrao[i];
        // Text between double or single quotes is copied without the quotes; an unclosed quote
        // copies the rest of the pattern.
        if (ch == '"' || ch == '\'') {
            const size_t fim = padrao.find(ch, i + 1);
            const size_t ate = fim == std::string_view::npos ? padrao.size() : fim;
            saida.append(padrao.substr(i + 1, ate - i - 1));
            i = ate == padrao.size() ? ate : ate + 1;
            continue;
        }
        const char letra = static_cast<char>(ch | 0x20);
        const size_t n = (letra >= 'a' && letra <= 'z') ? repeticoes(letra) : 0;
        // A run of y, m, d, h, n, s or z becomes one field, whatever its length. m is always the
        // month and n the minutes. y and yy give the year modulo 100 in two digits, and three or
        // more y give four digits. For the other letters, two (three for z) pad the field, so on
        // day 5 "dd" gives "05" and "d" gives "5".
        switch (n == 0 ? '\0' : letra) {
            case 'y':
                if (n >= 3) {
                    Acrescentar(saida, c.Ano, 4);
                } else {
                    Acrescentar(saida, c.Ano % 100, 2);
                }
                break;
            case 'm':
                Acrescentar(saida, c.Mes, n >= 2 ? 2 : 1);
                break;
            case 'd':
                Acrescentar(saida, c.Dia, n >= 2 ? 2 : 1);
                break;
            case 'h':
                Acrescentar(saida, c.Hora, n >= 2 ? 2 : 1);
                break;
            case 'n':
                Acrescentar(saida, c.Minuto, n >= 2 ? 2 : 1);
                break;
            case 's':
                Acrescentar(saida, c.Segundo, n >= 2 ? 2 : 1);
                break;
            case 'z':
                Acrescentar(saida, c.Milissegundo, n >= 3 ? 3 : 1);
                break;
            default:
                // Any other character, including other letters, is copied one at a time.
                saida.push_back(ch);
                i += 1;
                continue;
        }
        i += n;
    }
    return saida;
}

namespace {

// The parts of a backend timestamp; false when LerDataHoraUtc gives 0 for it.
bool PartesDataHoraUtc(std::string_view texto, TDataHoraCivil& c) {
    // The parts sit at fixed positions of "YYYY-MM-DDTHH:MM:SS": the separators are not checked,
    // and anything after the 19th character, such as a fraction or a zone, is ignored.
    if (texto.size() < 19) return false;
    c.Ano = LerInteiroOuZero(texto.substr(0, 4));
    c.Mes = LerInteiroOuZero(texto.substr(5, 2));
    c.Dia = LerInteiroOuZero(texto.substr(8, 2));
    c.Hora = LerInteiroOuZero(texto.substr(11, 2));
    c.Minuto = LerInteiroOuZero(texto.substr(14, 2));
    c.Segundo = LerInteiroOuZero(texto.substr(17, 2));
    TDateTime utc = 0;
    // The parts are checked the way CodificarDataHora checks them, so month 13, or day 31 of a
    // 30-day month, refuses the text.
    return c.Ano != 0 && c.Mes != 0 && c.Dia != 0 &&
           CodificarDataHora(c.Ano, c.Mes, c.Dia, c.Hora, c.Minuto, c.Segundo, 0, utc);
}

}  // namespace

TDateTime LerDataHoraUtc(std::string_view texto, TConversorUtcLocal& conversor) {
    TDataHoraCivil c;
    if (!PartesDataHoraUtc(texto, c)) return 0;
    // The shared converter keeps its day offset between calls, so reading many timestamps of one
    // day costs one pair of library calls.
    return conversor.ParaLocal(c.Ano, c.Mes, c.Dia, c.Hora, c.Minuto, c.Segundo, 0);
}

TDateTime LerDataHoraUtc(std::string_view texto) {
    // Same checks as PartesDataHoraUtc, but with a C-library conversion on each call.
    if (texto.size() < 19) return 0;
    const int ano = LerInteiroOuZero(texto.substr(0, 4));
    const int mes = LerInteiroOuZero(texto.substr(5, 2));
    const int dia = LerInteiroOuZero(texto.substr(8, 2));
    const int hora = LerInteiroOuZero(texto.substr(11, 2));
    const int minuto = LerInteiroOuZero(texto.substr(14, 2));
    const int segundo = LerInteiroOuZero(texto.substr(17, 2));
    if (ano == 0 || mes == 0 || dia == 0) return 0;
    TDateTime utc = 0;
    if (!CodificarDataHora(ano, mes, dia, hora, minuto, segundo, 0, utc)) return 0;
    return UtcParaLocal(utc);
}

std::string FormatarDataHoraUtc(TDateTime local) {
    // The local time goes back to UTC first; the literal T and the trailing Z follow the backend's
    // timestamp form.
    return FormatarDataHora(LocalParaUtc(local), "yyyy-mm-dd\"T\"hh:nn:ss") + "Z";
}

}  // namespace ov
