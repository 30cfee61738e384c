#pragma once

// Text and number helpers shared by the data code and the widget kit: digits of a text, the
// progressive Brazilian document, phone, postcode and date forms, money texts, the tolerant
// number reader and the title case of names. All of them are pure and never depend on the
// process locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

// A blank of the data texts: a space or any ASCII control character.
inline bool EhBranco(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
// The text without the blanks (EhBranco) at either end.
std::string_view Aparar(std::string_view texto);
// The same, as a text of its own.
std::string CopiarAparado(std::string_view texto);

// Only the characters "0" to "9" of the text, in order.
std::string SoDigitos(std::string_view texto);

// The characters of a CPF or CNPJ as typed: digits, and letters (in upper case) in the twelve
// positions before a CNPJ's two check digits (CNPJs with letters: "12.ABC.345/01DE-35" gives
// "12ABC34501DE35"). For a digit-only number the same as SoDigitos. Nothing is cut: a CNPJ
// typed with a 15th digit keeps it, so that the length checks refuse it rather than a valid
// document being made of its first 14.
std::string SoDocumento(std::string_view texto);
// True when the document holds a letter: then it can only be a CNPJ.
bool DocumentoTemLetra(std::string_view documento);

// Progressive forms: the result grows with the digits given, so a half-typed value is shown
// formatted as far as it goes. Each takes the first characters of its argument (14, 11, 8 and 8)
// and expects digits.
// FormatarCpfCnpj takes SoDocumento's characters; one with a letter takes the CNPJ form from
// the start (12.ABC.345/01DE-35).
std::string FormatarCpfCnpj(std::string_view digitos);       // 123.456.789-01, 12.345.678/0001-90
std::string FormatarTelefone(std::string_view digitos);      // (11) 98765-4321, (11) 3456-7890
std::string FormatarCep(std::string_view digitos);           // 01310-100
std::string FormatarDataDigitada(std::string_view digitos);  // dd/mm/aaaa

// Amount in whole cents: the one rounding of amounts (DigitosDecimaisArredondados: the value's
// shortest decimal text, halves to even), so 1.015 gives 102 and 0.125 gives 12. Every money
// text below rounds the same way.
std::int64_t ArredondarCentavos(double valor);
// The amount itself rounded that way, for sums and totals kept as amounts: the whole cents of
// ArredondarCentavos as reais (1.015 gives 1.02). NaN and infinities come back as they are.
double ArredondarAoCentavo(double valor);

// "#,##0.00" with "." between thousands and "," before the cents, no currency symbol:
// 1234.5 gives "1.234,50". "-" in front when negative and not zero in cents. Amounts of
// 2^53 and more (every such double is a whole number) are written with all the exact digits
// of the value and ",00"; NaN and infinities, which are no amount, give "--".
std::string FormatarMoeda(double valor);
// FormatarMoeda's text appended to destino, made without a string of its own: a list's
// thousands of amounts written one after another into one text reuse its room.
void AcrescentarMoeda(double valor, std::string& destino);

// The money text: "R$ " (a normal blank), the integer part with "." every three digits, ","
// and the two-digit cents; "-" in front of everything when negative and not zero in cents.
// Huge amounts as in FormatarMoeda; NaN and infinities give "R$ --".
std::string FormatarReais(double valor);
// What FormatarReais and the kit's money texts show for a value that is no amount.
inline constexpr char kReaisSemValor[] = "R$ --";

// The shortest general decimal text of the value with a dot as decimal separator and at most
// 15 significant digits: 4.2, 0.5, -2, 12. Used where numbers are written into machine texts.
std::string FormatarNumeroPonto(double valor);

// Reads a number typed by a person: trims; empty reads as 0 (true); when the text holds a ","
// every "." is dropped (thousands) and the first "," becomes the decimal point; then the text
// must be a plain decimal number with a dot (sign, digits, one dot, optional exponent).
// 1.234,56 and 1234,56 and 1234.56 all read 1234.56; "1,2,3" and "R$ 5" fail. A number
// outside the range every record keeps (ValorNoLimite, below 10^12 in magnitude) fails too,
// so what a person types can always be stored and read back. On failure valor is 0.
bool LerNumero(std::string_view texto, double& valor);

// ---------------------------------------------------------------------------------------------
// UTF-8. Every text this program writes into a file or a request body is valid UTF-8: the
// JSON reader refuses a whole document over one bad byte, so a single broken text would make
// a copy file or the offline queue unreadable.

// The length in bytes of the character that starts at texto[i] (i < texto.size()). valido
// false: the bytes from i are no well-formed UTF-8; the length is then that of the broken
// part (at least 1), the unit that one replacement character stands for.
std::size_t MedirCaractereUtf8(std::string_view texto, std::size_t i, bool& valido);
// True when the whole text is well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool Utf8Valido(std::string_view texto);
// The text with every broken part replaced by U+FFFD; valid text comes back unchanged.
std::string CorrigirUtf8(std::string_view texto);
// At most maxBytes bytes of the text (CorrigirUtf8 first), cut back to the last whole
// character: a cut never splits a character, so the result is always valid UTF-8.
std::string CortarUtf8(std::string_view texto, std::size_t maxBytes);

// A personal or company name in title case: words split at blanks; from the second word on,
// Portuguese small words (da, de, e, ...) in lower case; company suffixes, roman numerals and
// document names (ME, EPP, S/A, II, CNPJ, ...) in upper case; every other word with its first
// character in upper case (Unicode aware) and the rest in lower case.
std::string CapitalizarNome(std::string_view nome);

// Brazilian document check digits (modulo 11). The text may hold punctuation: only the
// characters of SoDocumento count. A CPF has 11 digits; a CNPJ 14 characters, letters or
// digits in its first twelve (each worth its code minus 48) and two digits; a number made of
// one repeated digit is never valid.
bool CpfValido(std::string_view texto);
bool CnpjValido(std::string_view texto);
// The check of a form's CPF or CNPJ on save: empty when it may be saved, else the message.
// A document the record already had (anterior) saves as before; a new or changed CPF (11
// digits) or CNPJ (14 characters) whose check digits do not close is refused with "Esse CPF
// não existe: os dois últimos números não fecham com o resto." (or "Esse CNPJ ..."). Other
// lengths are left to the save's own checks.
std::string ConferirDocumentoNovo(std::string_view documento, std::string_view anterior);
// The length check of a CPF or CNPJ on save (only the characters of SoDocumento count): empty
// when the document is empty, a CPF of 11 digits or a CNPJ of 14 characters; anything else is
// refused with "CPF/CNPJ incompleto: o CPF tem 11 números e o CNPJ 14.".
std::string ConferirTamanhoDocumento(std::string_view documento);

}  // namespace ov
