#pragma once

// The reservations' data client: what the main window needs before the reservations page
// exists (whether the shop has tables at all).

namespace ov {

inline constexpr const char* kSemInternetReservas =
    "Sem internet. As reservas só funcionam com internet.";

// GET "/rest/v1/empresa_salao_config?select=qtd_mesas&empresa_id=eq." + the company, one
// renewal and repeat after a 401. True when a 200 was read: qtd is "qtd_mesas" of the first
// element (0 without a row or member). False without a company, without an answer, for another
// status or a reply that is not JSON. In demo mode 12 tables, without a request.
bool CarregarQtdMesas(int& qtd);

}  // namespace ov
