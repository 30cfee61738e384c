#pragma once

// What the credit book answers in demo mode (ucaderneta_demo.cpp): the sample shop's credit
// book (core/ulojaexemplo.h), its people, their purchases on credit and the payments received.

#include "core/ucaderneta.h"

#include <string>
#include <vector>

namespace ov {

// The people who owe the shop, customers and staff: what their purchases on credit leave open,
// how many are open and the oldest of them; the largest balance first.
TDevedores DevedoresDemo();
// The people who bought on credit and paid it all: what they bought on credit, their last
// purchase and their last payment; the latest payment first.
TDevedores QuitadosDemo();
// The purchases on credit of a person, oldest first: the open ones, or all with todas. A
// purchase's id is its sale's id and its value the sale's part bought on credit.
TCompras ComprasDemo(const std::string& id, bool todas);
// The payments a customer made on the credit book, latest first, and their sum.
void CobrancaDemo(const std::string& clienteId, TPagamentos& pagamentos, TCobrancaInfo& info);
// Records a payment received from a person in the sample shop: it pays the purchases named
// (all open ones when none is), at most what they leave open. Returns what was applied; 0, with
// erro, when nothing was open.
double ReceberDemo(const std::string& id, const std::vector<std::string>& pedidoIds, double valor,
                   const std::string& forma, const std::string& observacao, std::string& erro);

// The sample Pix of the amount asked for the purchases marked, received by the sample shop:
// plainly not a charge anybody could pay. Its amount is rounded to the cent as every screen
// shows it; false, with erro, for an amount a Pix cannot carry (over 13 characters).
bool PixDemo(double valor, int32_t quantas, TPixGerado& pix, std::string& erro);
// What a bank slip or a WhatsApp message answers in demo mode: nothing is charged.
std::string AvisoCobrancaDemo();

// The text line of one payment under a purchase: "↳ dd/mm/yyyy hh:nn · <method> · R$ 0,00",
// without the date when quando is 0 and without the " (cobrança do sistema)" mark.
std::string LinhaRecebimento(TDateTime quando, std::string forma, double valor);

}  // namespace ov
