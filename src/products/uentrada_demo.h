#pragma once

// The goods-entry client's answers in demo mode, from the sample shop: the note is the oldest
// purchase whose goods were not entered yet (when every one was, the note the next supplier in
// turn sends today, with the goods of its last delivery), its entry puts them into stock and
// records the purchase, and the pricing settings are those the catalogue's prices follow.

#include <string>

namespace ov {

struct TEntradaInfo;
struct TEntradaResultado;

// False with a message when the shop has no purchase to go by.
bool PreencherNotaDemo(TEntradaInfo& info, std::string& erro);
// Enters that note: its quantities go into the products' stock, it counts as entered (a new
// note joins the shop's purchases, with its bill when contas asks for it).
bool PreencherEntradaDemo(bool contas, TEntradaResultado& resultado, std::string& erro);
void PreencherConfigEntradaDemo(double& margemPct, bool& temMargem, bool& terminar9);

}  // namespace ov
