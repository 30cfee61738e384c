#pragma once

// The fiscal-notes client's answers in demo mode (unotas_demo.cpp), derived from the sample
// shop: the NFC-e issued for its sales and the NF-e that grouped a customer's sales.

#include "core/ulojaexemplo.h"
#include "fiscal/unotas.h"

#include <string>
#include <vector>

namespace ov {

// The access key of a sale's NFC-e (model 65) or of the NF-e that grouped it (model 55):
// the shop's state, the month of issue, its CNPJ, series 1, the number, a code taken from the
// sale's id and the check digit.
std::string ChaveNotaExemplo(const TLojaExemplo& loja, const TVendaExemplo& venda, int modelo);

// The notes the shop issued from local midnight of the first day to local midnight after the
// last, newest first: one NFC-e per sale that has one, one NF-e per group.
TNotasHist HistoricoNotasDemo(const TLojaExemplo& loja, TDateTime primeiroDia, TDateTime ultimoDia);
TNotasHist HistoricoNotasDemo(TDateTime primeiroDia, TDateTime ultimoDia);
// The customer's sales of the last 30 days that no note covers yet, oldest first; faltando
// lists what the customer's record still lacks for an NF-e.
TPedsNota PedidosNotaDemo(const std::string& clienteId, std::string& faltando);
// Issues one NF-e for the sales in the shop (the next number, now); false when none of the ids
// is a sale without a note.
bool EmitirNfeAgrupadaDemo(const std::vector<std::string>& pedidoIds, std::string& numero,
                           std::string& erro);

}  // namespace ov
