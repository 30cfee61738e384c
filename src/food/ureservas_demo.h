#pragma once

// The reservations of demo mode: the sample shop's table reservations (core/ulojaexemplo.h).
// What the page changes in demo (a new reservation, a status, a party seated) changes the
// sample shop for the rest of the run; nothing is sent.

#include "food/ureservas.h"

#include <string>

namespace ov {

// The shop's reservations of the given day, in time order. The shop's "concluida" reads as
// "chegou" (the party came and sat down); a reservation made by phone and still to confirm
// came through WhatsApp.
TReservas ReservasDemo(TDateTime dia);
// A new "confirmada" reservation at hora ("hh:mm") of dia, with an id of its own.
void CriarReservaDemo(const std::string& nome, const std::string& telefone, int pessoas,
                      const std::string& observacao, const std::string& hora, TDateTime dia);
// The reservation's new status; false for an id the shop does not have.
bool AtualizarSituacaoReservaDemo(const std::string& id, const std::string& status);
// The party sat down at table mesa.
bool SentarReservaDemo(const std::string& id, int mesa);

}  // namespace ov
