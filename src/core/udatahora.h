#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QDate;
class QDateTime;

namespace ov {

// A date-time as the system counts it: days since 1899-12-30 00:00 with the time of day as the
// fraction (0.5 = noon). Local time unless a name says UTC. Date-times before 1899-12-30 are
// negative with the time of day as a positive fraction after the minus (-1.25 = 1899-12-29
// 06:00).
using TDateTime = double;

struct TDataHoraCivil {
    int Ano = 0;
    int Mes = 0;
    int Dia = 0;
    int Hora = 0;
    int Minuto = 0;
    int Segundo = 0;
    int Milissegundo = 0;
};

// A civil date and time as a day count; false when the combination does not exist
// (31 February, hour 24, minute 60, year outside 1..9999).
bool CodificarDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo,
                       int milissegundo, TDateTime& resultado);
bool CodificarData(int ano, int mes, int dia, TDateTime& resultado);
// Whether the day count is a date-time of the years 1 to 9999 (finite, in range). Every
// conversion below treats any other value (NaN, infinities, 1e19) as "no date".
bool DataHoraValida(TDateTime valor);
// The civil date and time of a day count, to the nearest millisecond; all zeros when the
// value is not DataHoraValida.
TDataHoraCivil DecodificarDataHora(TDateTime valor);

// The whole day of a date-time (truncated towards zero, as the system does).
TDateTime SoData(TDateTime valor);
bool DataValida(int ano, int mes, int dia);
int DiasNoMes(int ano, int mes);

// The computer's clock, to the millisecond. Everything the user sees uses the server clock
// (ObterAgoraServidor in uapi) instead; these are its building blocks.
TDateTime AgoraLocal();
TDateTime AgoraUtc();

// Milliseconds of the steady clock (the system's tick count): for intervals and waits, never
// for a date.
std::int64_t TiquesMs();

// Conversions between the computer's local time and UTC, with the offset in force at that
// moment (summer time included). A local time skipped by a summer-time change is read as the
// C library reads it (shifted by the size of the jump).
TDateTime LocalParaUtc(TDateTime local);
TDateTime UtcParaLocal(TDateTime utc);

// UtcParaLocal for many values in a row, with the same results: the C library is asked for
// the offset once per UTC day and that offset serves every value of the day; only on a day
// whose offset changes (a summer-time change) is each value asked for on its own. Keep one
// for a batch of values (a list being read), not for the life of the program: it does not see
// a change of the computer's time zone.
class TConversorUtcLocal {
public:
    TDateTime ParaLocal(TDateTime utc);
    // The same for the civil parts of a UTC time that CodificarDataHora accepts.
    TDateTime ParaLocal(int ano, int mes, int dia, int hora, int minuto, int segundo,
                        int milissegundo);

private:
    // Local time of a UTC second count, as whole seconds; false when the C library cannot say.
    bool SegundosLocais(long long segundosUtc, long long& locais);

    long long FDia = 0;  // the UTC day (since 1970-01-01) the offset below is for
    bool FTemDia = false;
    bool FDiaFixo = false;        // the offset is the same all through that day
    long long FDeslocamento = 0;  // local minus UTC, in seconds
};

// To and from Qt, in local time. An invalid QDateTime gives 0; 0 gives 1899-12-30 00:00.
QDateTime ParaQDateTime(TDateTime local);
TDateTime DeQDateTime(const QDateTime& valor);
QDate ParaQDate(TDateTime local);
TDateTime DeQDate(const QDate& valor);

// Formats a date-time with the system's pattern letters: yyyy, yy, mm, m (month), dd, d, hh,
// h, nn, n (minutes), ss, s, zzz (milliseconds); text between double or single quotes is
// copied without its quotes; every other character is copied. "dd/mm/yyyy hh:nn" gives
// 09/11/2026 10:12. A value that is not DataHoraValida gives an empty text.
std::string FormatarDataHora(TDateTime valor, std::string_view padrao);

// A backend timestamp ("2026-11-09T13:12:33", any fraction and zone after the 19th character
// ignored) taken as UTC and given in local time. Shorter texts, a zero year, month or day, or
// a combination that is no date or time give 0; a part that is not a number counts as 0.
TDateTime LerDataHoraUtc(std::string_view texto);
// The same with a converter kept for a batch of texts.
TDateTime LerDataHoraUtc(std::string_view texto, TConversorUtcLocal& conversor);
// The reverse, for filters: a local date-time as UTC text "yyyy-mm-ddThh:nn:ssZ".
std::string FormatarDataHoraUtc(TDateTime local);

}  // namespace ov
