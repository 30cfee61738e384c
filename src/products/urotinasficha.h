#pragma once

// The product form's pure routines: expiry dates as typed and as stored, prices from cost
// and margin, the money and date masks and the key filters of the numeric fields. No widget
// and no process locale: every text is built with explicit separators.

#include <string>
#include <string_view>

namespace ov {

// "dd/mm/yyyy" of a stored "yyyy-mm-dd" date, or empty when it is no real date from 2000 on.
std::string FormatarDataValidade(const std::string& data);
// A typed "dd/mm/aaaa": exactly 10 characters, day 1-31, month 1-12, year 2000-2100, a real
// calendar date (the separators are not checked). True and data "yyyy-mm-dd" when it is one.
bool LerDataValidade(std::string_view texto, std::string& data);

// The price from cost and margin: (margem / 100 + 1) x custo, to the cent (halves to even),
// or TerminarEm9 of it when the company's prices end in 9.
double CalcularPreco(double margem, double custo, bool terminar9);
// The value's cents with the last digit turned into 9: 12,34 and 12,30 give 12,39.
double TerminarEm9(double valor);
// The margin field's text for a cost and a price typed: (preco / custo - 1) x 100 with one
// decimal after a comma ("25,0"); empty unless both read and are above zero.
std::string TextoMargem(std::string_view custo, std::string_view preco);

// The money mask: the digits without leading zeros, the first 12 read as cents and written
// as money ("1250" gives "12,50"); no digit gives empty.
std::string MascararDinheiro(std::string_view texto);
// The date mask while typing: at most 8 digits written as dd/mm/aaaa.
std::string MascararValidade(std::string_view texto);

// The label copies typed: the whole number (1 when there is none), held to 1..99.
int LerCopiasEtiqueta(std::string_view texto);

// The catalogue's sale steps of a weighed product, in the order of the form's combo: item 0
// "500 g (padrão)" is no own step (0, sent as null), then 100 g, 200 g, 250 g and 1 kg.
inline constexpr int kQtdPassosVenda = 5;
// The quantity of an item (0 outside 0..4).
double ValorDoPassoVenda(int item);
// The item a stored step selects: the one within 0.0005 of it, else item 0.
int ItemDoPassoVenda(double passo);

// The typed characters the numeric fields let through: digits, "," and "." (number fields),
// Backspace and the Ctrl+C, Ctrl+V and Ctrl+X characters.
bool TeclaNumeroAceita(char32_t c);
bool TeclaDigitoAceita(char32_t c);

}  // namespace ov
