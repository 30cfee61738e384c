#pragma once

// The reply envelope of the site's JSON actions ("/api/pdv/..."): every action answers with an
// object whose "ok" says whether it worked and whose "erro" says why not. Every site-action
// client sends its request and checks the reply through here, so the texts and the single
// repeat after a renewed token are the same everywhere.

#include "core/ujson.h"

#include <string>
#include <string_view>

namespace ov {

// Checks an answered reply: the body must be JSON, an object, and "ok" must be the JSON true
// (the HTTP status does not matter then). On success objeto holds the parsed reply. On failure
// objeto is left empty and erro is:
//   not JSON                        "Resposta inesperada do servidor (<status>)."
//   JSON but not an object          "Resposta inesperada do servidor."
//   "ok" not true, "erro" a string  that string
//   "ok" not true, otherwise        "O servidor recusou (<status>)."
bool ConferirEnvelopeSite(std::string_view corpo, int status, TDocumentoJson& objeto,
                          std::string& erro);

// Sends one site action through RequisitarSite (metodo "GET" or "POST", corpo JSON text or
// empty) and checks its envelope. After a 401 the token is renewed and the request repeated
// once with the same time-out; the repeat's answer is checked whatever its status. When a
// request gets no answer, erro is what the server said if it did answer (RespostaNaoAceita: a
// status the client does not take, an answer over the size limit), else textoSemResposta, or
// the HTTP client's own text when that is empty. status, when given, receives the status of
// the answer that was checked (0 without one).
bool ChamarAcaoSite(const std::string& metodo, const std::string& caminho, const std::string& corpo,
                    int tempoMs, const std::string& textoSemResposta, TDocumentoJson& objeto,
                    std::string& erro, int* status = nullptr);

}  // namespace ov
