#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ov {

// The separators of a number text. Number texts never depend on the process locale: every
// routine here takes the format it writes or reads explicitly.
struct TFormatoNumero {
    char SeparadorDecimal;
    char SeparadorMilhar;
};

// The dot form of JSON bodies and files: 1234.56 (thousands with "," where a pattern asks).
inline constexpr TFormatoNumero FormatoPonto{'.', ','};
// The shop's form shown to people: 1.234,56.
inline constexpr TFormatoNumero FormatoVirgula{',', '.'};

// The one rounding to a whole number: to nearest, halves to even (2.5 -> 2, 3.5 -> 4).
double Arredondar(double x);
// The same as a 64-bit integer; values outside its range are clamped, NaN gives 0.
int64_t ArredondarInteiro(double x);

// Every number a record keeps or a request carries (amounts, quantities, percentages) stays
// below kLimiteValor in magnitude. There every cent is exact in a double and in the texts of
// FormatarNumeroJson (15 significant digits), whole cents fit in 64 bits with room, and every
// reader of our files and of the backend reads the number back.
inline constexpr double kLimiteValor = 1e12;
// True when valor is a number (not NaN, not infinite) below kLimiteValor in magnitude.
bool ValorNoLimite(double valor);

// One number of a record and the name a person knows it by ("Preço").
struct TCampoNumero {
    std::string_view Nome;
    double Valor;
};
// The range check of a save, before anything is stored or sent: true when every value is
// ValorNoLimite; else false and erro names the first field out of range, as in
// "Preço: valor fora do limite (até 999.999.999.999,99)."
bool ConferirLimites(std::initializer_list<TCampoNumero> campos, std::string& erro);

// Formats x with a number pattern of the system's kind: "0.####", "0.00", "#,##0.00",
// "#,##0.###", "0". Before the decimal point, each "0" is a digit always written and a ","
// asks for thousands separators; after it, each "0" is a decimal always written and each "#"
// one written only when it is not a trailing zero. The value is rounded to the pattern's
// decimals as DigitosDecimaisArredondados rounds (its shortest decimal text, halves to even),
// so 1.015 with "0.00" gives 1.02 and 0.125 gives 0.12, as every money text of the program
// shows them. A value that rounds to zero has no minus sign. NaN and infinities give "NAN",
// "INF" and "-INF".
std::string FormatarNumero(double x, std::string_view padrao, const TFormatoNumero& formato);

// The one rounding of every amount shown, printed or sent: the value's shortest decimal text
// (the digits that read back as the same double, that is the number as typed or received)
// rounded to casas decimals with halves to even: 1.015 -> 1.02, 0.125 -> 0.12, 2.675 -> 2.68
// at two decimals. Returns the digits of the rounded |valor| * 10^casas as a whole number
// without leading zeros ("102"; "0" when it rounds to zero). From 2^53 on (every such double
// is a whole number) the value's exact digits followed by casas zeros. Empty for NaN and
// infinities.
std::string DigitosDecimaisArredondados(double valor, int casas);

// Reads a number written with the format's decimal separator: optional blanks around it, an
// optional sign, digits with at most one decimal separator, an optional exponent ("1e3").
// Thousands separators are refused. False (and valor 0) when the text is not such a number.
bool LerNumeroTexto(std::string_view texto, const TFormatoNumero& formato, double& valor);

}  // namespace ov
