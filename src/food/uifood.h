#pragma once

// The iFood data client: the site action "/api/pdv/ifood" and the shop's connection state
// with the delivery platforms, which the main window's menu probe, the settings page and the
// Food page read.

#include <string>

namespace ov {

// The shop's connection state, for the whole run (interface thread only).
extern bool IfoodConectado;    // the shop has an iFood store code saved
extern bool IfoodConectado99;  // the shop is connected to 99Food
extern bool IfoodPodeEditar;   // the signed-in user may change the delivery settings
extern int IfoodAutorizado;    // -1 not known, 0 not authorised, 1 authorised

// Back to the values of a fresh start (another company signed in).
void LimparEstadoIfood();

inline constexpr const char* kSemInternetIfood = "Sem internet. O iFood só funciona com internet.";

// One POST of corpo to "/api/pdv/ifood" (120000 ms, one renewal and repeat after a 401, the
// site envelope); on success resposta is the whole reply text.
bool ChamarAcaoIfood(const std::string& corpo, std::string& resposta, std::string& erro);

// The summary action {"acao":"resumo"}: on success the three flags and the four globals come
// from the reply (a missing "tabelaFood" follows "conectado"; IfoodAutorizado is -1 unless
// "autorizado" is a JSON boolean). False with the globals untouched when the call fails. It
// does not look at demo mode: its callers skip it there.
bool LerResumoIfood(bool& conectado, bool& podeEditar, bool& tabelaFood);

}  // namespace ov
