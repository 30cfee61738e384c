#pragma once

// The shopping-list page and the small rules its screens share: how many packagings the
// restock suggestion buys, the badge of how long the stock lasts, the per-day sales text, the
// packaging abbreviations, the number and date texts of the list, the payment-method icons and
// the one text measure every centring of these screens uses. The rules keep no state.

#include "purchasing/ucompras.h"

#include <string>

class QPainter;

namespace ov {

// Packagings to buy so that the stock lasts dias days: a whole number, at least 1 when
// anything is needed, 0 when the stock (when known) already covers it.
double CalcularQtdSugerida(const TItemSug& item, int dias);

// How long the stock lasts ("zerado", "hoje", "amanhã", "5 dias", "—") and the RRGGBB colour
// to draw it in.
std::string TextoDura(const TItemSug& item, unsigned& cor);

// The per-day sales with its unit: "12 kg", "2,2 un".
std::string FormatarVendaDia(const TItemSug& item);

// The short packaging word ("cx", "½ cx", "sc", "dz"...), or the unit when bought loose.
std::string AbreviarEmbalagem(const TItemSug& item);

// A quantity of the list: plain digits when within 0.0005 of a whole number, else up to three
// decimals with a decimal comma.
std::string FormatarQuantidadeListaCompra(double quantidade);

// A number typed by a person: blanks ignored, "1.234,56" and "12.5" both understood; a text
// that is no finite number reads 0.
double LerNumeroDigitado(const std::string& texto);

// "dd/mm/yy" and "dd/mm hh:nn"; empty for 0 or less.
std::string FormatarDataCurta(TDateTime valor);
std::string FormatarDataHoraCurta(TDateTime valor);
// "yyyy-mm-dd" as "dd/mm"; empty for a text shorter than 10 characters.
std::string FormatarDiaMesIso(const std::string& texto);

// The 24 x 24 line icon of a payment method for DesenharIconeSvg; empty when unknown.
std::string IconeFormaPagamento(const std::string& forma);

// The width of a UTF-8 text in the painter's current font.
int LarguraTextoUtf8(QPainter& p, const std::string& texto);

}  // namespace ov
