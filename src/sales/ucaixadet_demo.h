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

}  // namespace ov
