#pragma once

// The reservations' data client: the shop's table reservations, its number of tables and the
// dining-room bill opened when a party is seated. Everything goes to the backend's REST
// interface directly and only online: no response cache, no offline queue.

#include "core/uapi.h"
#include "core/udatahora.h"

#include <string>
#include <vector>

namespace ov {

inline constexpr const char* kSemInternetReservas =
    "Sem internet. As reservas só funcionam com internet.";

struct TReserva {
    std::string Id;
    std::string Nome;
    std::string Telefone;
    std::string Observacao;
    std::string Status;  // "pendente", "confirmada", "chegou", "nao_veio", "cancelada"
    std::string Origem;  // "balcao" (made here), "whatsapp"...
    std::string ContaId;
    int Pessoas = 0;
    TDateTime Quando = 0;  // local time
};
using TReservas = std::vector<TReserva>;

// "a confirmar", "confirmada", "na mesa", "não veio", "cancelada"; any other value as it is.
std::string TextoSituacaoReserva(const std::string& status);
// True for "pendente" and "confirmada".
bool ReservaEmAberto(const TReserva& reserva);

// A backend timestamp taken as UTC, in local time (0 for a short or invalid text).
TDateTime LerDataIsoLocalReservas(const std::string& texto);
std::string SoDigitosReservas(const std::string& texto);
// 11 digits "(xx) xxxxx-xxxx", 10 digits "(xx) xxxx-xxxx", anything else as it came.
std::string FormatarTelefoneReservas(const std::string& texto);
// A UTC date-time as "yyyy-mm-ddThh:nn:ssZ".
std::string FormatarAgoraUtcReservas(TDateTime utc);

// One REST request without the response cache; after a 401, one renewal and one repeat. The
// callers check it with ConferirResposta, kSemInternetReservas being the text without an answer.
TRespostaHttp ChamarRestReservas(const std::string& metodo, const std::string& caminho,
                                 const std::string& corpo = {}, const std::string& prefer = {});

// GET "/rest/v1/empresa_salao_config?select=qtd_mesas&empresa_id=eq." + the company. True
// when a 200 was read: qtd is "qtd_mesas" of the first element (0 without a row or member).
// False without a company, without an answer, for another status or a reply that is not JSON.
// In demo mode 12 tables, without a request.
bool CarregarQtdMesas(int& qtd);

// The reservations of one day (00:00:00 to 23:59:59 at -03:00), in the server's order.
bool CarregarReservas(TReservas& lista, std::string& erro, TDateTime dia);
// A new "confirmada" reservation made at the counter; hora is "hh:mm".
bool CriarReserva(const std::string& nome, const std::string& telefone, int pessoas,
                  std::string& erro, const std::string& observacao, const std::string& hora,
                  TDateTime dia);
// Sets a reservation's status (and the bill it was seated at, when contaId is not empty).
bool AtualizarSituacaoReserva(const std::string& id, const std::string& status,
                              const std::string& contaId, std::string& erro);
// Seats the party at table mesa: checks the table has no open bill, opens one and marks the
// reservation "chegou" with it. False when no bill was opened (erro says why). True when the
// bill is open; erro is then empty, or says that marking the reservation failed.
bool SentarReserva(const TReserva& reserva, int mesa, std::string& erro);

}  // namespace ov
