#pragma once

// The shift detail and the falling-ticket alerts of demo mode (ucaixadet_demo.cpp), both
// worked out from the sample shop: a shift's detail from the same shift's sales and movements
// the cash list adds up (core/ucaixa_demo.h), the alerts from each staff member's sales.

#include "core/ulojaexemplo.h"
#include "sales/ucaixadet.h"

#include <string>

namespace ov {

// The detail of one sample shift: the list's figures, its sales per payment form, the
// movements' totals, the cancelled sales with their items and the items taken off carts.
TCxDet DetalheTurnoExemplo(const TLojaExemplo& loja, const TTurnoExemplo& turno);
// The staff members whose average ticket of the last 7 days (today included) fell against the
// 30 days before, corrected for the whole shop's change over the same days.
TCxAlertas AlertasExemplo(const TLojaExemplo& loja, TDateTime hoje);

// The demo answers of the shift detail's calls: in demo mode they answer from the sample shop
// and return true (the call then asks nothing; ok and mensagem say how the answer went);
// otherwise false, and the call goes to the site.
bool ResponderDetalheCaixaDemo(const std::string& sessaoId, TCxDet& detalhe, bool& ok,
                               std::string& mensagem);
bool ResponderAlertasCaixaDemo(TCxAlertas& alertas);
// The sample shift's cash movements: withdrawals, top-ups and expenses.
bool ResponderMovimentosDetalheDemo(const std::string& sessaoId, TMovs& movs);

}  // namespace ov
