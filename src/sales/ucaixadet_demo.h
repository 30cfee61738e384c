#pragma once

// The fixtures the shift detail and the falling-ticket alerts answer with in demo mode
// (ucaixadet_demo.cpp).

#include "sales/ucaixadet.h"

namespace ov {

// One closed session of today at checkout "2", short by a few reais, with three closing lines,
// two cancelled sales and two items taken out of carts.
TCxDet DemoDetalheCaixa();
// One operator at checkout "1" whose ticket fell 24% and card purchase 30%.
TCxAlertas DemoAlertasCaixa();

// The demo answers of the shift detail's calls: in demo mode they fill in the sample and return
// true (the call then asks nothing); otherwise false, and the call goes to the site.
bool ResponderDetalheCaixaDemo(TCxDet& detalhe);
bool ResponderAlertasCaixaDemo(TCxAlertas& alertas);
// The sample session's movements: none.
bool ResponderMovimentosDetalheDemo(TMovs& movs);

}  // namespace ov
