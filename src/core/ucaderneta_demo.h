#pragma once

// The fixtures the credit book answers with in demo mode (ucaderneta_demo.cpp).

#include "core/ucaderneta.h"

#include <string>

namespace ov {

// Four customers and two staff members with open accounts.
TDevedores DevedoresDemo();
// Two customers and one staff member whose accounts are settled (ids starting with "q").
TDevedores QuitadosDemo();
// The purchases of an account: the paid ones for a settled account ("q..."), else the open
// ones, followed by the paid ones when todas is set.
TCompras ComprasDemo(const std::string& id, bool todas);
// Two payments of the system's charge and their summary.
void CobrancaDemo(TPagamentos& pagamentos, TCobrancaInfo& info);

// The sample Pix: plainly not a charge anybody could pay.
TPixGerado PixDemo();
// What a bank slip or a WhatsApp message answers in demo mode: nothing is charged.
std::string AvisoCobrancaDemo();

// The text line of one payment under a purchase: "↳ dd/mm/yyyy hh:nn · <method> · R$ 0,00",
// without the date when quando is 0 and without the " (cobrança do sistema)" mark.
std::string LinhaRecebimento(TDateTime quando, std::string forma, double valor);

}  // namespace ov
