#pragma once

// The goods-entry client's answers in demo mode: a sample note and its entry, and the
// pricing settings of the sample shop.

namespace ov {

struct TEntradaInfo;
struct TEntradaResultado;

void PreencherNotaDemo(TEntradaInfo& info);
void PreencherEntradaDemo(TEntradaResultado& resultado);
void PreencherConfigEntradaDemo(double& margemPct, bool& temMargem, bool& terminar9);

}  // namespace ov
